#pragma once

#include <QDialog>

#include <string>

// The base of the program's modal dialogs: a modal run that ends with 1000
// (OK) or 1001 (Cancel), and a window whose frame is remembered under the
// dialog's name across runs.
class DialogController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOK = 1000;
    static constexpr int kCancel = 1001;

    explicit DialogController(const std::string& name, QWidget* parent = nullptr);

    const std::string& dialogName() const { return m_name; }
    // Runs the dialog as the application's modal window, closes it and
    // answers the code that ended the run.
    int runModal();
    void stopModal(int code);

public slots:
    // Ends with 1000 when every field accepts its text; else beeps.
    virtual void onOK();
    virtual void onCancel();
    // A dialog's Help button: the next click shows the help of what it hits.
    void onHelp();

protected:
    // Whether the fields accept their texts (editing can end).
    virtual bool endEditing();
    void closeEvent(QCloseEvent* event) override;

private:
    void restoreFrame();
    void saveFrame() const;

    std::string m_name;
    int m_code = kCancel;
};
