#pragma once

#include <QWidget>

class CreditsView;
class QLabel;
class QPushButton;
class QTabWidget;

// The about box: one shared floating window with a credits page, whose
// picture rises while that page is shown, and a version page with the
// product name and version from the Info.plist and buttons to the home page
// and the bundle's welcome page.
class AboutController : public QWidget {
    Q_OBJECT
public:
    // Made on first use and then kept.
    static AboutController* sharedAboutBox();
    ~AboutController() override;

    // Centres the window when it is not visible (always with `center`),
    // shows it and restarts the credits.
    void showWindow(bool center = false);

    void lauchHomeURL();
    void gotoWebInfoPage();

    QTabWidget* tabControl() const { return m_tabControl; }
    CreditsView* credits() const { return m_credits; }
    QLabel* versionField() const { return m_macVersion; }
    QLabel* productNameField() const { return m_productName; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    AboutController();
    void constructTabViewContents();
    void tabSelected(int index);

    QWidget* m_creditsView = nullptr;
    QWidget* m_macVersionView = nullptr;
    QTabWidget* m_tabControl = nullptr;
    QLabel* m_macVersion = nullptr;
    QLabel* m_productName = nullptr;
    CreditsView* m_credits = nullptr;
    QPushButton* m_homePageButton = nullptr;
};
