#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The device's speech synthesiser and audio output as the guidance prompts use them. One utterance at
// a time: speak() replaces whatever is being said. The callbacks come on the main loop, never inside a
// call to the synthesiser. One synthesiser serves the whole process: each guidance takes it over by
// setting its callbacks, and an utterance handed over before that never reports to the new ones.
class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;

    // rate on the 0 to 1 scale where 0.5 is the normal pace.
    virtual void speak(const QString& text, const QString& language, float rate) = 0;
    // Cut off at once; the utterance reports itself cancelled.
    virtual void stopSpeaking() = 0;
    virtual void pauseSpeaking() = 0;
    virtual void continueSpeaking() = 0;
    virtual bool isSpeaking() const = 0;

    // The output for spoken prompts, ducking other audio while active; an error text on failure.
    virtual std::optional<QString> setAudioCategory() = 0;
    virtual std::optional<QString> activateAudioSession() = 0;
    virtual std::optional<QString> deactivateAudioSession() = 0;

    // Heard when the current utterance ended by itself, when it was cut off, and when the engine could
    // not say it (with the engine's reason; heard as finished when no one listens for failures).
    void setCallbacks(std::function<void()> didFinish, std::function<void()> didCancel,
                      std::function<void(const QString& reason)> didFail = {})
    {
        m_didFinish = std::move(didFinish);
        m_didCancel = std::move(didCancel);
        m_didFail = std::move(didFail);
        ++m_listener;
    }
    // Which setting of the callbacks is current; each setCallbacks makes a new one.
    quint64 listener() const { return m_listener; }

protected:
    void reportFinished()
    {
        if (m_didFinish)
            m_didFinish();
    }
    void reportCancelled()
    {
        if (m_didCancel)
            m_didCancel();
    }
    void reportFailed(const QString& reason)
    {
        if (m_didFail)
            m_didFail(reason);
        else
            reportFinished();
    }

private:
    std::function<void()> m_didFinish;
    std::function<void()> m_didCancel;
    std::function<void(const QString&)> m_didFail;
    quint64 m_listener = 0;
};

} // namespace platform
