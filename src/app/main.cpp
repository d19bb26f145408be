#include "foundation/Log.h"

int main() {
    OpenLog();
    GetLogStream() << "Quellon started." << std::endl;
    CloseLog();
    return 0;
}
