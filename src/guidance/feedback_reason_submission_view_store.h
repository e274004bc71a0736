#pragma once

#include "backend/tbt_feedback_data_source.h"
#include "guidance/feedback_score.h"
#include "model/feedback_reason_code.h"
#include "rx/observable_object.h"
#include "rx/store_property.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace guidance {

// The end-of-trip form: the rating, one reason for a trip that was not perfect (the last reason of the
// list asks for a free text), and the sending of the rating.
class FeedbackReasonSubmissionViewStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the guidance store")
    RX_PROPERTY(guidance::FeedbackScore, feedbackScore, setFeedbackScore, FeedbackScore::perfect)
    RX_PROPERTY_READONLY(QString, otherText, setOtherText)
    RX_PROPERTY(bool, showOtherReasonInput, setShowOtherReasonInput, false)
    RX_PROPERTY(bool, showThankyou, setShowThankyou, false)
    RX_PROPERTY_READONLY(QString, reasonID, setReasonID)
    RX_PROPERTY_READONLY(bool, ableToSubmit, setAbleToSubmit, false)
    Q_PROPERTY(QStringList reasonCodes READ reasonCodes CONSTANT)
    Q_PROPERTY(QStringList reasonDescriptions READ reasonDescriptions CONSTANT)
    Q_PROPERTY(bool isSubmitTaken READ isSubmitTaken NOTIFY ableToSubmitChanged)

public:
    // reasons: the launch configuration's feedback reasons, read once here. The data source must outlive
    // the store.
    FeedbackReasonSubmissionViewStore(QList<model::FeedbackReasonCode> reasons,
                                      backend::TBTFeedbackDataSource& dataSource, QObject* parent = nullptr);
    ~FeedbackReasonSubmissionViewStore() override;

    const QList<model::FeedbackReasonCode>& reasons() const { return m_reasons; }
    QStringList reasonCodes() const;
    QStringList reasonDescriptions() const;

    // A reason row was tapped.
    Q_INVOKABLE void updateFocusReasonId(const QString& id);
    // The free text as typed, whole.
    Q_INVOKABLE void updateOtherText(const QString& text);
    void updateSubmitPermission();

    // Whether the submit button takes a tap: while it is active, and also dimmed when there is no
    // reason to choose.
    bool isSubmitTaken() const;
    // The submit button: thank-you state, then one rating with the reason and text. Ignored while the
    // button takes no tap.
    Q_INVOKABLE void handleSubmit();
    // The perfect button: rated perfect and sent at once with no reason.
    Q_INVOKABLE void submitPerfect();

private:
    QList<model::FeedbackReasonCode> m_reasons;
    backend::TBTFeedbackDataSource& m_dataSource;
};

} // namespace guidance
