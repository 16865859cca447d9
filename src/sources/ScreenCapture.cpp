#include "ScreenCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

#include "Clipboard.h"
#include "Form1.h"
#include "Form2.h"

ScreenCapture::ScreenCapture(Form1& form1) : form1_(form1) {
    connect(form1_.Command4, &QPushButton::clicked, this, &ScreenCapture::Command4_Click);
    connect(form1_.Timer1, &QTimer::timeout, this, &ScreenCapture::Timer1_Timer);
}

void ScreenCapture::Command4_Click() {
    form1_.hide();
    form1_.Timer1->start();
}

void ScreenCapture::Timer1_Timer() {
    // One tick per capture. By now the window system has long taken the main window off the
    // screen and the windows below it have repainted, so it is not in the snapshot.
    form1_.Timer1->stop();
    QImage snapshot = source_();
    if (snapshot.isNull() || snapshot.size().isEmpty()) {
        // No picture of the screen: back to the main window as it was, never a blank screen.
        form1_.show();
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) PutImage(*clipboard, snapshot);
    form1_.CaptureWindow().ShowSnapshot(std::move(snapshot));
}
