// velloran-devserver: the stand-in game server, content server and log collector, on loopback.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/GameHandlers.h"
#include "devserver/Server.h"
#include "devserver/ServerOptions.h"

int main(int argc, char** argv) {
    using namespace velloran::devserver;

    // Termination signals are taken by sigwait below; every thread inherits the mask. A signal
    // inherited as ignored (SIGINT of a background job) would never reach sigwait, so the
    // dispositions go back to the default first.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGUSR1);  // the serving thread ended on its own
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto options = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "velloran-devserver: %s\n", options.error().c_str());
        std::fputs(serverUsage(), stderr);
        return 2;
    }
    if (options->showHelp) {
        std::fputs(serverUsage(), stdout);
        return 0;
    }
    Server server(*options);
    addGameHandlers(server);
    if (auto started = server.start(); !started) {
        std::fprintf(stderr, "velloran-devserver: %s\n", started.error().c_str());
        return 1;
    }
    std::printf("velloran-devserver listening on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);

    bool served = true;
    std::thread serving([&] {
        served = server.run();
        kill(getpid(), SIGUSR1);
    });
    // A test process that dies without stopping its server (a crash, a kill) would leave the server
    // running for ever, holding the test runner's output open: the server follows its parent out.
    std::thread watching;
    std::mutex watchMutex;
    std::condition_variable watchWake;
    bool stopping = false;
    if (options->parentPid > 0) {
        watching = std::thread([&, parent = options->parentPid] {
            std::unique_lock lock(watchMutex);
            while (!watchWake.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping; })) {
                if (getppid() != parent) {
                    kill(getpid(), SIGTERM);
                    return;
                }
            }
        });
    }
    int received = 0;
    sigwait(&signals, &received);
    {
        std::lock_guard lock(watchMutex);
        stopping = true;
    }
    watchWake.notify_all();
    if (watching.joinable()) watching.join();
    server.stop();
    serving.join();
    if (received == SIGUSR1 && !served) {
        std::fprintf(stderr, "velloran-devserver: serving failed\n");
        return 1;
    }
    return 0;
}
