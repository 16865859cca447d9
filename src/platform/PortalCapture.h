// Пигмик — the desktop portal's Screenshot interface, asked for a snapshot or, failing that, for
// a colour picked by the compositor itself.
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include "CaptureSource.h"

class PortalCapture : public QObject {
    Q_OBJECT
  public:
    // A permission dialog may be up, so the portal gets a long time to answer.
    static constexpr int kPatienceMs = 120000;
    // A Screenshot "cancelled" sooner than this was declined by the desktop, not by a person:
    // KWin 5.27 answers so to every non-interactive request, within 0.7 s on a slow machine; a
    // person needs longer to read a permission dialog and answer it.
    static constexpr int kDeclinedWithinMs = 2000;
    // How long a session bus that came up later may take to answer before it counts as silent.
    static constexpr int kBusProbeMs = 1500;

    explicit PortalCapture(QObject* parent = nullptr);

    // Asks for a snapshot; answers once. A request still open is dropped unanswered.
    void Start(CaptureReply reply);
    void SetPatience(int ms) { patience_.setInterval(ms); }

    // What the user is told, one sentence each.
    static QString NoPortalText();
    static QString RefusedText();
    static QString VanishedText();
    static QString NoAnswerText();
    static QString UnreadableText();

  private slots:
    void Response(uint code, const QVariantMap& results);

  private:
    void Ask(const QString& method);
    void Listen(const QString& requestPath);
    void Answered(const QString& method, int serial, const class QDBusPendingCall& call);
    void GiveUp(const QString& why);
    void Finish(CaptureResult result);

    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    QTimer patience_;
    CaptureReply reply_;
    QString method_;       // the call under way: Screenshot, then perhaps PickColor
    QString requestPath_;  // where its Response comes from
    int serial_ = 0;       // tells a late answer of an earlier call from the present one
    QElapsedTimer asked_;  // since the call under way was made
};
