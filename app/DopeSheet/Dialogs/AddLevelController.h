#pragma once

#include "Shell/DialogController.h"

#include "DopeSheet/Dialogs/DopeSheetNumberField.h"

#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QComboBox;
class QLineEdit;

// Asks how many elements of which kind to add, under what name. The kinds
// are, by their place in the menu: 0 drawing, 1 image, 2 sound, 3 peg,
// 4 camera, 5 media; only pegs and cameras take a duration.
class AddLevelController : public DialogController {
    Q_OBJECT
public:
    // Answers true when an element of the current scene has the name.
    using LevelNameCheck = std::function<bool(const std::string& name)>;

    static constexpr DopeSheetIntegerLimits kCountLimits{1, 100};
    // The longest scene the timeline keeps.
    static constexpr DopeSheetIntegerLimits kDurationLimits{1, 16000};
    static constexpr int kDefaultDuration = 10;

    static std::unique_ptr<AddLevelController> newWithLevelName(const std::string& name, LevelNameCheck checkLevelName,
                                                                QWidget* parent = nullptr);

    int numberToAdd() const;
    // The name the new elements' names begin with.
    std::string prefix() const;
    int levelType() const;
    int imageType() const;
    int duration() const;

    QComboBox* levelTypeMenu() const { return m_levelType; }
    QLineEdit* nameField() const { return m_levelName; }
    DopeSheetNumberField* numberField() const { return m_numberToAdd; }
    DopeSheetNumberField* durationField() const { return m_duration; }
    QWidget* imageTypes() const { return m_imageTypesBox; }

public slots:
    void typeChanged(int kind);
    void onOK() override;

private:
    AddLevelController(const std::string& name, LevelNameCheck checkLevelName, QWidget* parent);

    QComboBox* m_levelType = nullptr;
    DopeSheetNumberField* m_numberToAdd = nullptr;
    QLineEdit* m_levelName = nullptr;
    DopeSheetNumberField* m_duration = nullptr;
    QWidget* m_imageTypesBox = nullptr;
    QButtonGroup* m_imageTypes = nullptr;
    LevelNameCheck m_checkLevelName;
};
