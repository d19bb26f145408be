// Checks the data set under data/ of the working directory, or of the folder given, and prints
// each fault as "file: key: what is wrong". Exits 1 when there is any.
#include "DataCheck.h"
#include "support/headless/Headless.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    // The start-up it runs needs no display and no sound card.
    UseHeadlessDrivers(true);
    if (argc > 1)
        std::filesystem::current_path(argv[1]);
    const std::vector<datacheck::Fault> faults = datacheck::Run();
    for (const datacheck::Fault& fault : faults)
        std::cout << fault.file << ": " << (fault.key.empty() ? "" : fault.key + ": ") << fault.what << "\n";
    std::cout << "datacheck: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in "
              << std::filesystem::current_path().string() << "/data" << std::endl;
    return faults.empty() ? 0 : 1;
}
