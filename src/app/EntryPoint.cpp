/*
 * Runs the application's states inside one try block, so that an exception from building or
 * running it becomes a log line and exit code 1, and the log closes only after the application is
 * destroyed.
 */
#include "app/EntryPoint.h"

#include "app/Application.h"
#include "foundation/Log.h"

#include <exception>

int RunGame(const std::string& settingsPath) {
    OpenLog();
    int exitCode = 0;
    try {
        Application application(settingsPath);
        while (application.getNextStateId() != Application::kQuit)
            application.RunState();
    } catch (const std::exception& error) {
        // The application, if it was built, is gone by now.
        GetLogStream() << error.what() << std::endl;
        exitCode = 1;
    } catch (...) {
        GetLogStream() << "Something really bad happened." << std::endl;
        exitCode = 1;
    }
    CloseLog();
    return exitCode;
}
