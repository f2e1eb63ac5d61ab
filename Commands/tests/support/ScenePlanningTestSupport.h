/*
 * Extends the command fixture with a recorder of change notifications, a recorder of critical
 * alert messages, and a peg and a camera with keyed curves. SetUp installs the alert recorder and
 * the change observer. TearDown removes them in reverse order and puts back the alert panel that
 * was there before.
 */
#pragma once

// The command fixture's scene with a peg carrying curves worth stretching
// (keys that meet when the peg gets shorter), a camera with a zoom curve and
// the first drawing level hung on the peg in the scene-planning order; a
// recorder of the project's change records and of alerts.

#include "support/CommandTestSupport.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CFunctionPoint.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Storage/DB_AlertPanel.h"

#include <string>
#include <vector>

class ChangeRecorder : public AS_DopeSheetObserverInterface {
public:
    struct Record {
        void* object;
        int32_t reason;
        int32_t kind;
    };
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override
    {
        // Each notification is appended in arrival order; the recorder itself never clears the
        // list, so a test sees every update since SetUp.
        records.push_back({data.object, data.reason, data.kind});
    }
    std::vector<Record> records;
};

class AlertRecorder : public DB_AlertPanel {
public:
    void RunCriticalAlert(const UT_String&, const UT_String& message, const UT_String&) override
    {
        // Only the message text is kept; the other two arguments are ignored.
        messages.push_back(message.c_str());
    }
    std::vector<std::string> messages;
};

class ScenePlanningFixture : public CommandFixture {
public:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // The panel that was installed before is kept so that TearDown can restore it.
        previousAlerts = DB_SetAlertPanel(&alerts);
        peg = AS_PegLevelObj::Create("Peg", scene->NewLevelId(), 20);
        scene->AddLevel(peg);
        AS_CommonPegLevel& shared = *peg->GetCommon();
        shared.GetRotationCurve()->AddPoint(5, 30);
        shared.GetRotationCurve()->AddPoint(6, 40);
        shared.GetScaleEWCurve()->AddPoint(7, 2);
        shared.GetScaleNSCurve()->AddPoint(8, 3);
        shared.GetVelocityCurve()->AddPoint(9, 40);
        int16_t index = -1;
        shared.GetPath()->AddPoint(C3DPoint(10, 20, 0), 6, index, true);
        shared.GetPivotPath()->AddPoint(C3DPoint(1, 2, 0), 4, index, false);
        camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), 10, 640, 480);
        scene->AddLevel(camera);
        camera->GetFieldOfViewCurve()->AddPoint(4, 50);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        order->ReparentNode(order->FindNode(a->GetLevelId()), order->FindNode(peg->GetLevelId()));
        set.GetDopeSheetNotifProxy()->AddObserver(&changes);
    }
    void TearDown() override
    {
        // changes is destroyed before the set in the base fixture, so it must leave the set's
        // observer list here.
        set.GetDopeSheetNotifProxy()->RemoveObserver(&changes);
        DB_SetAlertPanel(previousAlerts);
    }

    int32_t SceneId() const { return scene->GetSceneId(); }
    // Gives the same shared peg data whose curves SetUp keyed.
    AS_CommonPegLevel& Shared() { return *peg->GetCommon(); }

    AS_PegLevelObj* peg = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    ChangeRecorder changes;
    AlertRecorder alerts;
    DB_AlertPanel* previousAlerts = nullptr;
};
