// In-memory back end: see memory_platform.h.
