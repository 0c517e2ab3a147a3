// Found first by the libraries every front end builds: they must not reach the graphics library.
#error "this library is built without the graphics library: <allegro.h> is not to be included"
