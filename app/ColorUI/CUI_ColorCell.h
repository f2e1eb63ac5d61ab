#pragma once

#include <QWidget>

class CUI_ColorMatrix;

// One swatch of the matrix: in the list the colour's 16 pixels and its
// name, in the grid the colour alone; a place past the last colour is an
// empty, disabled cell. The matrix takes its clicks.
class CUI_ColorCell : public QWidget {
public:
    explicit CUI_ColorCell(CUI_ColorMatrix* matrix);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CUI_ColorMatrix* m_matrix;
};
