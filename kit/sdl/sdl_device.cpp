// The SDL device: written next.
