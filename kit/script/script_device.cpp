// The script device: written next.
