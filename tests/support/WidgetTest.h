// Helpers shared by the widget tests.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "Form1.h"
#include "Form3.h"
#include "ProgramStyle.h"

// The texts of the level fields and the value fields, for comparing in one go.
inline QStringList LevelTexts(const Form1& f) {
    QStringList texts;
    for (const TextField* t : f.Text1) texts << t->text();
    return texts;
}

inline QStringList ValueTexts(const Form1& f) {
    QStringList texts;
    for (const TextField* t : f.Text2) texts << t->text();
    return texts;
}

inline QList<int> SliderValues(const Form1& f) {
    QList<int> values;
    for (const Slider* s : f.Slider1) values << s->value();
    return values;
}

// Puts a colour on the sliders from code and refreshes, as the slider-driven sources do.
inline void ShowThroughSliders(Form1& f, ColorValue color) {
    f.Slider1[0]->SetValue(-GetRed(color));
    f.Slider1[1]->SetValue(-GetGreen(color));
    f.Slider1[2]->SetValue(-GetBlue(color));
    f.Cvet();
}

// Where the style draws the thumb of a slider, for pressing and dragging it.
inline QRect HandleRect(const Slider* s) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.tickPosition = s->tickPosition();
    opt.upsideDown = !s->invertedAppearance();  // vertical: Qt's default has the minimum below
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

// Replaces a field's text the way a user does, without pressing Enter.
inline void TypeInto(TextField* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A value-driven refresh, as the swatch grid does it.
inline void ShowThroughValue(Form1& f, ColorValue color) {
    f.PickedColor = color;
    f.LabelTextCvetPredvar();
    f.LabelTextCvet();
}

// The program remembers a user's choices in their settings file; a test run keeps its own, fresh
// and thrown away afterwards, so that it neither reads nor changes the real user's.
#define PIGMIK_WIDGET_TEST_MAIN(TestClass)                         \
    int main(int argc, char* argv[]) {                             \
        QTemporaryDir settings;                                    \
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit()); \
        QApplication app(argc, argv);                              \
        UseProgramStyle();                                         \
        TestClass test;                                            \
        return QTest::qExec(&test, argc, argv);                    \
    }
