/*
 * Starts the game from its JSON file, returning RunGame's result as exit code.
 */
#include "app/EntryPoint.h"

int main() {
    return RunGame("data\\load\\Application.json");
}
