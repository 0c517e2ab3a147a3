// The program's entry: start-up, the main screen loop, shutdown.
#include <allegro.h>

#include "app/main_loop.h"
#include "app/startup.h"

int main()
{
    ViewState view;
    start_up(view);
    run_main_loop(view);
    shut_down("");
}
END_OF_MAIN()
