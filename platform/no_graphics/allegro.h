// Put before the system's headers for the libraries that every front end builds, the web page's
// too: the graphics library must not be reached from them.
#error "this library is built without the graphics library: <allegro.h> is not to be included"
