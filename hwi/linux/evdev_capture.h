// System-wide key capture on Linux: reads key events from evdev device nodes, each grabbed
// exclusively (EVIOCGRAB) so that no other program, the display server included, sees the keys
// while recording runs. Reading works on any descriptor that delivers `struct input_event` records,
// which is how tests drive it through a pipe.
#pragma once

#include "hwi/export.h"
#include "hwi/keystroke_hook.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zelvik {

class ZELVIK_HWI_EXPORT EvdevCapture final : public KeyCaptureSource {
public:
    // Receives each translated key event, on the capture thread. The default hands it to keyboardProc.
    using Sink = std::function<void(const KeyEvent& event)>;

    // Reads the descriptors on a thread of its own until destroyed, translating key events
    // (KeyEventTranslator) into the sink; a descriptor that ends or fails is dropped. Takes ownership
    // of the descriptors; when `grabbed`, each is released (EVIOCGRAB 0) before it is closed. Returns
    // nullptr, closing the descriptors, when the thread cannot be started.
    static std::unique_ptr<EvdevCapture> start(std::vector<int> descriptors, bool grabbed, Sink sink = {});

    // Opens every keyboard among the event nodes of `directory` (nodes that report letter keys),
    // grabs each exclusively and reads them all. Returns nullptr when none could be opened and grabbed
    // (no such directory, no permission, another program holds the grab).
    static std::unique_ptr<EvdevCapture> grabKeyboards(const std::filesystem::path& directory = "/dev/input");

    ~EvdevCapture() override;

private:
    EvdevCapture(std::vector<int> descriptors, bool grabbed, Sink sink, int wakeDescriptor);
    void run();

    std::vector<int> descriptors_;
    bool grabbed_;
    Sink sink_;
    int wake_; // eventfd that tells the thread to stop
    std::thread thread_;
};

} // namespace zelvik
