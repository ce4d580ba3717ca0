/* A library named as libSDL2 that has only one of its functions: the
 * programs given it instead of SDL must say they cannot open a window. */
const char* SDL_GetError(void) { return "stand-in"; }
