// The program's entry: start-up, the main screen loop, shutdown.
#include <allegro.h>

#include "app/main_loop.h"
#include "app/screen.h"

int main()
{
    start_up();
    run_main_loop();
    shut_down("");
}
END_OF_MAIN()
