// GTK, fontconfig and the toolkit's modules keep memory until the process ends, some of it from
// modules they unload (no suppression can name those): the leak check of the display program is
// off. The platform code the display drives is leak-checked by the headless tests of the same code.
extern "C" int __lsan_is_turned_off() { return 1; }
