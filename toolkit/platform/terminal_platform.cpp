// Terminal back end over ncursesw: see terminal_platform.h.
