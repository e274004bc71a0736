/*
 * Speaks text through Qt's speech engine and reports one outcome for each utterance: finished,
 * cancelled or failed. The engine is created on first need by speech(), and its state and error
 * signals lead to endUtterance(), which works out from m_speaking and m_stopPending what has
 * ended. The outcome then goes through deliver(), which posts it to the main scheduler, so the
 * listener is not called from inside speak() or stopSpeaking(). The listener's number is taken
 * when speech starts, so an outcome cannot reach a listener set later.
 */
#include "platform/qt_speech_synthesizer.h"

#include "rx/scheduler.h"

#include <QTextToSpeech>
#include <QVoice>

#include <algorithm>

namespace platform {

QtSpeechSynthesizer::QtSpeechSynthesizer(const std::optional<QString>& engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{
}

QtSpeechSynthesizer::~QtSpeechSynthesizer()
{
    *m_alive = false;
    // Cut before the engine member is destroyed, so a state change during its teardown does not
    // reach this object.
    if (m_speech)
        m_speech->disconnect(this);
}

QTextToSpeech& QtSpeechSynthesizer::speech() const
{
    if (m_speech)
        return *m_speech;
    QString chosen = m_engine.value_or(QString());
    // The preferred engine is tried only when the caller named none; if it is not installed, the
    // empty name lets Qt choose.
    if (!m_engine && QTextToSpeech::availableEngines().contains(QLatin1String(preferredEngine)))
        chosen = QString::fromLatin1(preferredEngine);
    m_speech = std::make_unique<QTextToSpeech>(chosen);
    auto* self = const_cast<QtSpeechSynthesizer*>(this);
    connect(m_speech.get(), &QTextToSpeech::stateChanged, self,
            [self](QTextToSpeech::State state) { self->engineStateChanged(int(state)); });
    connect(m_speech.get(), &QTextToSpeech::errorOccurred, self,
            [self](QTextToSpeech::ErrorReason, const QString& error) { self->engineErrorOccurred(error); });
    return *m_speech;
}

// Maps a rate of 0 to 1, with 0.5 as normal, to Qt's -1 to 1 around 0: 0.75 gives 0.5, and
// anything above 1 is held at 1.
double QtSpeechSynthesizer::qtRate(float rate)
{
    return std::clamp((double(rate) - 0.5) * 2.0, -1.0, 1.0);
}

QString QtSpeechSynthesizer::engine() const
{
    return speech().engine();
}

QLocale QtSpeechSynthesizer::currentLocale() const
{
    return speech().locale();
}

QString QtSpeechSynthesizer::currentVoiceName() const
{
    return speech().voice().name();
}

bool QtSpeechSynthesizer::usable() const
{
    return speech().state() != QTextToSpeech::Error;
}

void QtSpeechSynthesizer::selectLanguage(const QString& language)
{
    // Locale and voice stay set in the engine, so the search is repeated only when the language
    // changes.
    if (language == m_language)
        return;
    m_language = language;
    const QLocale wanted(language);
    const QList<QLocale> locales = speech().availableLocales();
    QLocale chosen = wanted;
    if (!locales.contains(wanted)) {
        // Without an exact match, another region of the same language will do, then the first
        // locale on offer: de_AT takes de_DE if the engine has that one.
        const auto sameLanguage = std::find_if(locales.begin(), locales.end(), [&](const QLocale& l) {
            return l.language() == wanted.language();
        });
        if (sameLanguage != locales.end())
            chosen = *sameLanguage;
        else if (!locales.isEmpty())
            chosen = locales.first();
    }
    if (speech().locale() != chosen)
        speech().setLocale(chosen);
    // Read after the locale is set, because the engine lists the voices of its current locale. If
    // none speaks the language, the engine's own choice stays.
    const QList<QVoice> voices = speech().availableVoices();
    const auto voice = std::find_if(voices.begin(), voices.end(), [&](const QVoice& v) {
        return v.locale().language() == wanted.language();
    });
    if (voice != voices.end())
        speech().setVoice(*voice);
}

bool QtSpeechSynthesizer::engineLoaded() const
{
    return !(speech().state() == QTextToSpeech::Error &&
             speech().errorReason() == QTextToSpeech::ErrorReason::Initialization);
}

void QtSpeechSynthesizer::speak(const QString& text, const QString& language, float rate)
{
    // Neither gives any signal back: the utterance ends here.
    if (!engineLoaded()) {
        const QString error = speech().errorString();
        deliver(Outcome::failed, listener(),
                error.isEmpty() ? QStringLiteral("the speech engine could not be loaded") : error);
        return;
    }
    if (text.trimmed().isEmpty()) {
        deliver(Outcome::finished, listener());
        return;
    }
    selectLanguage(language);
    speech().setRate(qtRate(rate));
    // Set before say(), since the engine may report a state from inside that call and
    // endUtterance() ignores it unless an utterance is marked.
    m_speaking = true;
    m_utteranceListener = listener();
    speech().say(text);
}

void QtSpeechSynthesizer::stopSpeaking()
{
    if (!m_speaking)
        return;
    m_speaking = false;
    if (speech().state() == QTextToSpeech::Error) {
        // Nothing is being said, so no return to ready will tell of the stop.
        deliver(Outcome::cancelled, m_utteranceListener);
        return;
    }
    // Also set before the engine is called, as it may become ready within stop(). The listener is
    // kept apart because a new speak() may overwrite m_utteranceListener before the stop is
    // confirmed.
    m_stopPending = true;
    m_stopListener = m_utteranceListener;
    speech().stop(QTextToSpeech::BoundaryHint::Immediate);
}

void QtSpeechSynthesizer::pauseSpeaking()
{
    // Uses the member directly, so pausing does not create an engine just to find nothing to
    // pause.
    if (m_speech)
        m_speech->pause(QTextToSpeech::BoundaryHint::Immediate);
}

void QtSpeechSynthesizer::continueSpeaking()
{
    if (m_speech)
        m_speech->resume();
}

bool QtSpeechSynthesizer::isSpeaking() const
{
    // Asks the engine rather than m_speaking, so a paused utterance counts as not speaking.
    return m_speech && m_speech->state() == QTextToSpeech::Speaking;
}

void QtSpeechSynthesizer::engineStateChanged(int state)
{
    if (state == QTextToSpeech::Error)
        endUtterance(Outcome::failed, speech().errorString());
    else if (state == QTextToSpeech::Ready)
        endUtterance(Outcome::finished);
}

// One failure can arrive both here and as a state change. Whichever comes first clears m_speaking,
// and the other then finds no utterance to end.
void QtSpeechSynthesizer::engineErrorOccurred(const QString& errorString)
{
    endUtterance(Outcome::failed, errorString);
}

void QtSpeechSynthesizer::endUtterance(Outcome outcome, const QString& reason)
{
    // A stop that was asked for ends as a cancellation, and leaves alone an utterance handed over since.
    if (m_stopPending) {
        m_stopPending = false;
        deliver(Outcome::cancelled, m_stopListener);
    } else if (m_speaking) {
        m_speaking = false;
        deliver(outcome, m_utteranceListener, reason);
    }
}

void QtSpeechSynthesizer::deliver(Outcome outcome, quint64 listener, const QString& reason)
{
    rx::Scheduler::main().post([alive = std::weak_ptr<bool>(m_alive), this, outcome, listener, reason] {
        // The token guards against destruction, and the comparison drops an outcome whose listener
        // was replaced while it was queued.
        if (alive.expired() || !*alive.lock() || listener != this->listener())
            return;
        switch (outcome) {
        case Outcome::finished:
            reportFinished();
            break;
        case Outcome::cancelled:
            reportCancelled();
            break;
        case Outcome::failed:
            reportFailed(reason);
            break;
        }
    });
}

} // namespace platform
