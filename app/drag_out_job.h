// Dragging entries out of the list: the offer made when the drag starts, the extraction
// into the staging folder when the drop target takes the data, the clean-up at its end.
#pragma once
#include <cstddef>
#include <vector>

#include "app/entry_context.h"
#include "extract/drag_out.h"

namespace tavrix {

// Clears and creates the staging folder (and, in files-only mode, the entries' folders)
// and returns the paths the drag offers. Nothing is extracted yet.
DragOffer OfferDragOut(OpenContext& context, const std::vector<std::size_t>& rows, bool filesAndFolders);

// The drop target asked for the data: the rows are extracted into the staging folder by
// one unpacker run (the runner tells the user of a failure). Returns the staged files the
// run produced; none when refused because another job runs.
std::vector<std::string> ExtractForDrop(EntryContext& context, const std::vector<std::size_t>& rows);

// After the drag: a move or a cancel removes the staging folder. Every dragged file the target
// did not get is told to the user (kFilesNotDelivered with the count and the names), so a
// drag never seems to have moved what it did not.
void FinishDragOut(OpenContext& context, DragResult result, bool dataAsked, const std::vector<std::size_t>& rows,
                   const std::vector<std::string>& produced);

}  // namespace tavrix
