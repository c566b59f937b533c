#include "kit/kit.h"

int main() { return GameMain(nullptr, nullptr, nullptr, 0); }
