#pragma once

#include "ModeSwitchCell.h"
#include "ModeSwitchControl.h"
#include "ModeSwitchEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The program's side as the tests play it: actions that some receiver
// answers (with its validation verdict), the actions sent, the colour
// variant of the user defaults.
class FakeModeSwitchEnvironment : public ModeSwitchEnvironment {
public:
    std::map<std::string, bool> verdicts;
    std::vector<ModeSwitchSender> sent;
    int variant = 0;

    bool validateAction(const ModeSwitchSender& sender) override
    {
        const auto found = verdicts.find(sender.action);
        return found != verdicts.end() && found->second;
    }
    bool sendAction(const ModeSwitchSender& sender) override
    {
        if (!verdicts.count(sender.action))
            return false;
        sent.push_back(sender);
        return true;
    }
    int colorVariant() override { return variant; }
};

class ModeSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "Widgets_Tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        m_previous = ModeSwitch_setEnvironment(&environment);
    }
    void TearDown() override { ModeSwitch_setEnvironment(m_previous); }

    // A control of `count` cells, each with a 16 x 16 icon and the action
    // "cell<i>:", sized to fit.
    static std::unique_ptr<ModeSwitchControl> makeControl(int count, QWidget* parent = nullptr)
    {
        auto control = std::make_unique<ModeSwitchControl>(parent);
        for (int i = 0; i < count; ++i) {
            QImage icon(16, 16, QImage::Format_ARGB32);
            icon.fill(Qt::black);
            ModeSwitchCell* cell = control->addCellWithImage(icon);
            cell->setAction("cell" + std::to_string(i) + ":");
            cell->setTag(100 + i);
        }
        control->sizeToFit();
        // Cells learn their control when it first draws them.
        QImage picture(control->size(), QImage::Format_ARGB32_Premultiplied);
        control->render(&picture);
        return control;
    }

    // A mouse event at a point in Qt's widget coordinates.
    static void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    FakeModeSwitchEnvironment environment;

private:
    ModeSwitchEnvironment* m_previous = nullptr;
};
