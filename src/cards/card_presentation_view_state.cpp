#include "cards/card_presentation_view_state.h"

#include "rx/combine_latest.h"
#include "rx/just.h"
#include "rx/scheduler.h"

#include <QPointer>

namespace cards {

CardPresentationViewState::CardPresentationViewState(QObject* parent)
    : CardPresentationViewState(QList<Flag>(), parent)
{
}

CardPresentationViewState::CardPresentationViewState(const QList<Flag>& fullScreenFlags, QObject* parent)
    : QObject(parent)
{
    setupSubscribers(fullScreenFlags);
}

CardPresentationViewState::~CardPresentationViewState() = default;

void CardPresentationViewState::withAnimation(const Animation& animation,
                                              const std::function<void()>& changes)
{
    const auto outer = m_currentAnimation;
    m_currentAnimation = animation;
    changes();
    m_currentAnimation = outer;
}

void CardPresentationViewState::setupSubscribers(const QList<Flag>& fullScreenFlags)
{
    m_fullScreenFlags = fullScreenFlags;
    // Each flag once, however often it is named: a change sends one value.
    QList<const rx::Publisher<bool>*> flags;
    for (const Flag& flag : fullScreenFlags) {
        const rx::Publisher<bool>* publisher = &flag(*this);
        if (!flags.contains(publisher))
            flags.append(publisher);
    }
    // Folded pair by pair: one value at the start, then one for every change of any flag, equal ones too.
    const auto either = [](bool some, bool raised) { return some || raised; };
    rx::Publisher<bool> anyRaised = rx::Just<bool>(false);
    for (qsizetype i = 0; i < flags.size(); ++i)
        anyRaised = i == 0 ? *flags.at(i) : rx::combineLatest(anyRaised, *flags.at(i), either);
    anyRaised.receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<CardPresentationViewState>(this)](bool requiresFullScreen) {
            if (weak)
                weak->m_requiresFullScreenPublisher.send(requiresFullScreen);
        })
        .storeIn(m_cancellables);
}

} // namespace cards
