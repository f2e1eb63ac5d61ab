// Reads value curves and motion paths from arbitrary bytes and uses what
// loads: evaluation, sampling, inversion, rescaling and key edits. Reading
// must end in success or DB_Exception.

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Curves/C3DFunction.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CDiscretizedCurve.h"
#include "Curves/CSpline.h"
#include "Curves/CVelocityBased.h"

#include <cstddef>
#include <cstdint>

// Registration runs once per process: the static's initializer calls it for the first input only,
// and later inputs reuse the registered stored classes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (AnimationSet_RegisterPersistentTypes(), true);
    (void)registered;
    // One static spline serves every input. Velocity-based curves get a clone of it as their
    // shape, and Catmull paths get its address as their velocity, so it must outlive every object
    // read.
    static CSpline velocity(0, 0.0, 48, 100.0);
    auto archive = ArchiveOver(std::vector<uint8_t>(data, data + size));
    try {
        // At most four objects are read per input, and reading stops early once no bytes remain. A
        // failing read throws DB_Exception, which ends the whole loop.
        for (int i = 0; i < 4 && archive->GetRemaining() > 0; ++i) {
            std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
            // An object that is neither a curve nor a path is only destroyed, by the unique_ptr at
            // the end of the pass.
            if (auto* curve = dynamic_cast<CFunctionBase*>(object.get())) {
                if (auto* shaped = dynamic_cast<CVelocityBased*>(curve))
                    shaped->SetShape(velocity.Clone(1));
                // Frames below zero, at zero, fractional and far past a short curve probe
                // evaluation at and beyond its bounds.
                for (double f : {-1.0, 0.0, 2.5, 12.0, 60.0})
                    (void)curve->Evaluate(f);
                CDiscretizedCurve polyline;
                (void)curve->FindFrameForValue(40.0, polyline, 3.0);
                // The edits come after the reads, so they work on whatever keys were loaded. The
                // final Evaluate checks that the curve still evaluates after an add, a removal and
                // a length change.
                curve->AddPoint(5.0, 1.0);
                curve->RemovePoint(1);
                curve->SetLength(9);
                (void)curve->Evaluate(4.0);
            }
            // The path branch is a separate if, not an else, so each cast is tried on every
            // object.
            if (auto* path = dynamic_cast<C3DFunction*>(object.get())) {
                if (auto* smooth = dynamic_cast<CCatmullCurve*>(path))
                    smooth->SetVelocity(&velocity);
                for (double f : {-1.0, 0.0, 2.5, 12.0, 60.0})
                    (void)path->GetPositionAt(f);
                (void)path->GetFramePosition(3);
                // The index starts at -1 and is passed by reference to AddPoint.
                int16_t index = -1;
                path->AddPoint(C3DPoint(1, 2, 3), 4.5, index, false);
                path->SetLength(17);
                (void)path->GetPositionAt(8.0);
            }
        }
    } catch (const DB_Exception&) {
    }
    return 0;
}
