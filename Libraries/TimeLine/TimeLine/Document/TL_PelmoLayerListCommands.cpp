#include "Document/TL_PelmoLayerList.h"

#include "Model/TL_Color.h"

#include <string>

void TL_PelmoLayerList::MoveLayers(int /*row*/, bool /*reparent*/, bool /*after*/)
{}

bool TL_PelmoLayerList::CanMoveLayers(int /*row*/, bool /*reparent*/, bool /*after*/) const
{ return false; }

void TL_PelmoLayerList::DetachLayers()
{}

void TL_PelmoLayerList::DeleteLayers()
{}

bool TL_PelmoLayerList::CanDeleteLayers() const
{ return false; }

void TL_PelmoLayerList::RenameLayer(TimelineControllerRef /*controller*/)
{}

void TL_PelmoLayerList::DeleteCells()
{}

void TL_PelmoLayerList::AddPeg()
{}

void TL_PelmoLayerList::MoveNodes(int /*source*/, int /*target*/, bool /*reparent*/, bool /*after*/)
{}

void TL_PelmoLayerList::MoveSelectedLayers(int /*target*/, bool /*reparent*/, bool /*after*/)
{}

bool TL_PelmoLayerList::CanMoveSelectedLayers(int /*target*/, bool /*reparent*/, bool /*after*/) const
{ return false; }

bool TL_PelmoLayerList::CanMoveLayer(int /*source*/, int /*target*/, bool /*reparent*/, bool /*after*/) const
{ return false; }

void TL_PelmoLayerList::MoveToTop()
{}

void TL_PelmoLayerList::MoveUp()
{}

void TL_PelmoLayerList::MoveDown()
{}

void TL_PelmoLayerList::MoveToBottom()
{}

void TL_PelmoLayerList::MoveIntoNextSibling()
{}

void TL_PelmoLayerList::AddElements(int /*count*/, const std::string& /*baseName*/, int /*kind*/, int /*frames*/)
{}

void TL_PelmoLayerList::AddVectorElement()
{}

void TL_PelmoLayerList::AddImageElement()
{}

void TL_PelmoLayerList::AddSoundElement()
{}

void TL_PelmoLayerList::AddCameraElement()
{}

void TL_PelmoLayerList::AddMediaElement()
{}

std::string TL_PelmoLayerList::MakeUniqueName(const std::string& /*base*/) const
{ return {}; }

void TL_PelmoLayerList::CloneElement()
{}

void TL_PelmoLayerList::DuplicateElement()
{}

void TL_PelmoLayerList::SetElementNote(const std::string& /*note*/)
{}

void TL_PelmoLayerList::InsertEmptyCell()
{}

void TL_PelmoLayerList::DeleteCell()
{}

void TL_PelmoLayerList::IncreaseExposure()
{}

void TL_PelmoLayerList::DecreaseExposure()
{}

void TL_PelmoLayerList::SetExposure()
{}

bool TL_PelmoLayerList::HasDrawingAtCurrentFrame() const
{ return false; }

bool TL_PelmoLayerList::HasCellAtCurrentFrame() const
{ return false; }

bool TL_PelmoLayerList::CanDecreaseExposure() const
{ return false; }

bool TL_PelmoLayerList::CanInsertEmptyCell() const
{ return false; }

bool TL_PelmoLayerList::CanAddDrawing() const
{ return false; }

void TL_PelmoLayerList::CutCells()
{}

void TL_PelmoLayerList::CopyCells()
{}

void TL_PelmoLayerList::EditSound()
{}

void TL_PelmoLayerList::SetTrackColor(const TL_Color& /*color*/)
{}

TL_Color TL_PelmoLayerList::GetTrackColor() const
{ return {}; }

void TL_PelmoLayerList::SetTrackBackColor(const TL_Color& /*color*/)
{}

TL_Color TL_PelmoLayerList::GetTrackBackColor() const
{ return {}; }

void TL_PelmoLayerList::ResetColors()
{}

void TL_PelmoLayerList::ToggleWaveform()
{}

void TL_PelmoLayerList::RefreshWaveformFlag()
{}

void TL_PelmoLayerList::ToggleRowCollapsed()
{}

void TL_PelmoLayerList::Undo()
{}

int TL_PelmoLayerList::GetCurrentFrame() const
{ return 0; }
