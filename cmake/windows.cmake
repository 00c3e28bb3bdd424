# The Windows game as a window program: built for the GUI subsystem (no
# console of its own; platform/win32/console.cpp attaches to the one it was
# started from).
set_target_properties(dashlings PROPERTIES WIN32_EXECUTABLE ON)
