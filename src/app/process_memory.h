#pragma once

#include "rx/cancellable.h"

#include <QObject>

class QQuickWindow;

namespace app {

// How the app's process keeps its memory. Its threads (the scene graph's render thread, the QML loader,
// image decoding, the network, the position source, the GL driver's own) would each get a heap of their
// own from the C library, and keep what they once held: they share two. And what the start freed, with
// the executable's pages that only the start read, is handed back to the system once the window has
// shown its first frame and the start has settled.
class ProcessMemory : public QObject {
    Q_OBJECT

public:
    // The heaps the threads share: the main thread's and one for all the others.
    static constexpr int threadHeaps = 2;
    // How long after the first frame the start has settled.
    static constexpr int settledAfterMs = 3000;
    // How long the window draws nothing before what a burst of use freed is handed back.
    static constexpr int quietAfterMs = 5000;

    // Before any thread starts: the first thing main does.
    static void limitThreadHeaps();

    // Hands back what the heaps hold free and the executable's read-only pages; now.
    static void handBack();

    // Hands back what the start freed, once, settledAfterMs after the window's first frame; then what
    // each burst of use freed, once the window has drawn nothing for quietAfterMs.
    explicit ProcessMemory(QQuickWindow* window, QObject* parent = nullptr);

private:
    void watchForQuiet();
    void checkQuiet();

    QQuickWindow* m_window = nullptr;
    bool m_drew = false;
    bool m_waiting = false;
    rx::Cancellable m_release;
    rx::Cancellable m_quiet;
};

} // namespace app
