#include <cstdlib>

#include "lib/run_app.hpp"

int main() {
    varnok::run_app();
    // run_app returns only when the application could not be built: report the failure.
    return EXIT_FAILURE;
}
