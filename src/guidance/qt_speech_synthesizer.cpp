/*
 * Drives QTextToSpeech and turns its state changes into the finished and cancelled reports of the
 * synthesizer interface. speak() picks a locale and voice, sets the rate and starts the utterance.
 * When the engine comes to rest, stateChanged() tells the two endings apart by whether
 * stopSpeaking() was called, and posts the report to the main scheduler.
 */
#include "guidance/qt_speech_synthesizer.h"

#include "rx/scheduler.h"

#include <QTextToSpeech>
#include <QVoice>

#include <algorithm>

namespace guidance {

QtSpeechSynthesizer::QtSpeechSynthesizer(QObject* parent)
    : QObject(parent)
{
    // Without flite among the installed engines the choice is left to Qt.
    const QString engine = QTextToSpeech::availableEngines().contains(QLatin1String(preferredEngine))
                               ? QString::fromLatin1(preferredEngine)
                               : QString();
    m_speech = std::make_unique<QTextToSpeech>(engine);
    connect(m_speech.get(), &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { stateChanged(int(state)); });
}

QtSpeechSynthesizer::~QtSpeechSynthesizer()
{
    *m_alive = false;
    // Reports already posted see the cleared flag and do nothing; disconnecting keeps the engine's
    // teardown from calling into this object.
    m_speech->disconnect(this);
}

double QtSpeechSynthesizer::qtRate(float rate)
{
    // The prompts' 0.45 becomes -0.1, a little under the normal pace; rates outside 0 to 1 are
    // held at the ends.
    return std::clamp((double(rate) - 0.5) * 2.0, -1.0, 1.0);
}

QString QtSpeechSynthesizer::engine() const
{
    return m_speech->engine();
}

QLocale QtSpeechSynthesizer::currentLocale() const
{
    return m_speech->locale();
}

QString QtSpeechSynthesizer::currentVoiceName() const
{
    return m_speech->voice().name();
}

bool QtSpeechSynthesizer::usable() const
{
    return m_speech->state() != QTextToSpeech::Error;
}

void QtSpeechSynthesizer::selectLanguage(const QString& language)
{
    // Remembers the language asked for, not the one found, so a fallback is not searched for again
    // at every prompt.
    if (language == m_language)
        return;
    m_language = language;
    const QLocale wanted(language);
    const QList<QLocale> locales = m_speech->availableLocales();
    QLocale chosen = wanted;
    // The exact locale first, then one of the same language in another region, then whatever the
    // engine lists first.
    if (!locales.contains(wanted)) {
        const auto sameLanguage = std::find_if(locales.begin(), locales.end(), [&](const QLocale& l) {
            return l.language() == wanted.language();
        });
        if (sameLanguage != locales.end())
            chosen = *sameLanguage;
        else if (!locales.isEmpty())
            chosen = locales.first();
    }
    if (m_speech->locale() != chosen)
        m_speech->setLocale(chosen);
    // Read after the locale is set, because Qt lists the voices of the current locale. If the
    // fallback was another language no voice matches and the engine's own stays.
    const QList<QVoice> voices = m_speech->availableVoices();
    const auto voice = std::find_if(voices.begin(), voices.end(), [&](const QVoice& v) {
        return v.locale().language() == wanted.language();
    });
    if (voice != voices.end())
        m_speech->setVoice(*voice);
}

void QtSpeechSynthesizer::speak(const QString& text, const QString& language, float rate)
{
    selectLanguage(language);
    m_speech->setRate(qtRate(rate));
    m_speaking = true;
    m_speech->say(text);
}

void QtSpeechSynthesizer::stopSpeaking()
{
    // With nothing being said a stop must not leave m_stopPending set, or the next prompt to
    // finish would be reported as cancelled.
    if (!m_speaking)
        return;
    m_speaking = false;
    m_stopPending = true;
    m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void QtSpeechSynthesizer::pauseSpeaking()
{
    m_speech->pause(QTextToSpeech::BoundaryHint::Immediate);
}

void QtSpeechSynthesizer::continueSpeaking()
{
    m_speech->resume();
}

bool QtSpeechSynthesizer::isSpeaking() const
{
    return m_speech->state() == QTextToSpeech::Speaking;
}

void QtSpeechSynthesizer::stateChanged(int state)
{
    if (state != QTextToSpeech::Ready && state != QTextToSpeech::Error)
        return;
    // A stop that was asked for ends as a cancellation; any other return to ready is a finished one.
    const bool cancelled = m_stopPending;
    m_stopPending = false;
    // After a stop the flag is already down, and a speak() since then may have raised it again for
    // the new prompt.
    if (!cancelled)
        m_speaking = false;
    rx::Scheduler::main().post([alive = std::weak_ptr<bool>(m_alive), this, cancelled] {
        if (alive.expired() || !*alive.lock())
            return;
        if (cancelled)
            reportCancelled();
        else
            reportFinished();
    });
}

} // namespace guidance
