#include <SDL.h>  // only the SDL backend may
