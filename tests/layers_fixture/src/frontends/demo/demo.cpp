// A fixture for the layer check: a front-end that reaches into the shell.
#include "shell/main_loop.h"
