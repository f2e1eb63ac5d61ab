#include "Document/TL_PelmoLayerList.h"

void TL_PelmoLayerList::PreviewMoveTracks(int /*grab*/, int /*frame*/, unsigned /*modifiers*/)
{}

void TL_PelmoLayerList::MoveTracks(int /*grab*/, int /*frame*/, unsigned /*modifiers*/)
{}

bool TL_PelmoLayerList::CanMoveTracks() const
{ return false; }

void TL_PelmoLayerList::PreviewStartEdge(int /*offset*/, unsigned /*modifiers*/)
{}

void TL_PelmoLayerList::PreviewEndEdge(int /*offset*/, unsigned /*modifiers*/)
{}

void TL_PelmoLayerList::MoveStartEdge(int /*offset*/, unsigned /*modifiers*/)
{}

void TL_PelmoLayerList::MoveEndEdge(int /*offset*/, unsigned /*modifiers*/)
{}

void TL_PelmoLayerList::PreviewLoopEdge(int /*offset*/, unsigned /*modifiers*/)
{}

void TL_PelmoLayerList::MoveLoopEdge(int /*offset*/, unsigned /*modifiers*/)
{}

bool TL_PelmoLayerList::CanMoveEndEdges() const
{ return false; }

bool TL_PelmoLayerList::CanMoveStartEdges() const
{ return false; }

void TL_PelmoLayerList::ShowAll(bool /*show*/)
{}

void TL_PelmoLayerList::ApplyStartFrame(int /*row*/, int /*value*/)
{}

void TL_PelmoLayerList::ApplyDuration(int /*row*/)
{}

void TL_PelmoLayerList::ApplyVisibility(int /*row*/)
{}

void TL_PelmoLayerList::SetSolo(bool /*solo*/)
{}

void TL_PelmoLayerList::ApplyStartFrameOfLayer(int /*layer*/, UT_ComplexCommand* /*group*/)
{}

void TL_PelmoLayerList::ApplyDurationOfLayer(int /*layer*/)
{}

void TL_PelmoLayerList::ApplyStartAndDurationOfLayer(int /*layer*/)
{}

void TL_PelmoLayerList::ApplyVisibilityOfLayer(int /*layer*/, UT_ComplexCommand* /*group*/)
{}

void TL_PelmoLayerList::AskStartFrame(TimelineControllerRef /*controller*/)
{}

void TL_PelmoLayerList::AskDuration(TimelineControllerRef /*controller*/)
{}

void TL_PelmoLayerList::AskLoopCount(TimelineControllerRef /*controller*/)
{}

void TL_PelmoLayerList::ShowAllOthers(bool /*show*/)
{}

void TL_PelmoLayerList::ShowAllLayers()
{}

void TL_PelmoLayerList::HideAllOthers()
{}

void TL_PelmoLayerList::ToggleSelectedVisibility()
{}

void TL_PelmoLayerList::ToggleSolo()
{}
