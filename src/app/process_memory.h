#pragma once

#include "rx/cancellable.h"

#include <QObject>

class QQuickWindow;

namespace app {

// How the app's process keeps its memory. Its threads (the scene graph's render thread, the QML loader,
// image decoding, the network, the position source, the GL driver's own) would each get a heap of their
// own from the C library, and keep what they once held: they share two. And what the start freed is
// handed back to the system once the window has shown its first frame and the start has settled.
class ProcessMemory : public QObject {
    Q_OBJECT

public:
    // The heaps the threads share: the main thread's and one for all the others.
    static constexpr int threadHeaps = 2;
    // How long after the first frame the start has settled.
    static constexpr int settledAfterMs = 3000;

    // Before any thread starts: the first thing main does.
    static void limitThreadHeaps();

    // Hands back what the start freed, once, settledAfterMs after the window's first frame.
    explicit ProcessMemory(QQuickWindow* window, QObject* parent = nullptr);

private:
    rx::Cancellable m_release;
};

} // namespace app
