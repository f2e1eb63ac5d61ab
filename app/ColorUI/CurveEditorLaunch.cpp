/*
 * Holds one value-editor runner and one path-editor runner in function-local statics and forwards
 * each launch request to whichever runner is installed. A launch with an empty runner does
 * nothing. The statics are built on first use, so a runner can be installed from any other file's
 * start-up code.
 */
#include "ColorUI/CurveEditorLaunch.h"

#include <utility>

namespace {

CurveEditorValueRunner& ValueRunner()
{
    static CurveEditorValueRunner runner;
    return runner;
}

CurveEditorPathRunner& PathRunner()
{
    static CurveEditorPathRunner runner;
    return runner;
}

} // namespace

CurveEditorValueRunner CurveEditor_setValueRunner(CurveEditorValueRunner runner)
{
    // std::exchange stores the new runner and hands back the previous one, so a caller can put the
    // old runner back later.
    return std::exchange(ValueRunner(), std::move(runner));
}

CurveEditorPathRunner CurveEditor_setPathRunner(CurveEditorPathRunner runner)
{
    return std::exchange(PathRunner(), std::move(runner));
}

void CurveEditor_runValueEditor(int32_t type)
{
    // A copy: the runner may install another while it runs.
    if (CurveEditorValueRunner runner = ValueRunner())
        runner(type);
}

void CurveEditor_runPathEditor(int32_t type, int32_t initialAxis)
{
    if (CurveEditorPathRunner runner = PathRunner())
        runner(type, initialAxis);
}
