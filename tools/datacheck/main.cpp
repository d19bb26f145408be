// Checks the data set under data/ of the working directory, or of the folder given, and prints
// each fault as "file: key: what is wrong". Exits 1 when there is any.
// With --write-released it releases the built levels instead: it writes the lists of their
// stateful objects' scene ids that the check then holds them to.
#include "DataCheck.h"
#include "support/headless/Headless.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

int WriteReleased() {
    datacheck::DataSet data;
    datacheck::ReadSettings(data);
    for (const std::string& file : datacheck::WriteReleased(data))
        std::cout << "written: " << file << "\n";
    for (const datacheck::Fault& fault : data.faults)
        std::cout << fault.file << ": " << (fault.key.empty() ? "" : fault.key + ": ") << fault.what << "\n";
    return data.faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    bool release = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--write-released")
            release = true;
        else
            std::filesystem::current_path(argv[i]);
    }
    if (release)
        return WriteReleased();
    // The start-up it runs needs no display and no sound card.
    UseHeadlessDrivers(true);
    const std::vector<datacheck::Fault> faults = datacheck::Run();
    for (const datacheck::Fault& fault : faults)
        std::cout << fault.file << ": " << (fault.key.empty() ? "" : fault.key + ": ") << fault.what << "\n";
    std::cout << "datacheck: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in "
              << std::filesystem::current_path().string() << "/data" << std::endl;
    return faults.empty() ? 0 : 1;
}
