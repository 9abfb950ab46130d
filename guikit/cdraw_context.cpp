#include "guikit/cdraw_context.h"

#include "guikit/cframe.h"
#include "guikit/frame_host.h"

namespace guikit {

// Wraps the frame's buffer for drawing, and the clip starts as the whole buffer; mouse queries go
// through the frame and its host.
CDrawContext::CDrawContext(CFrame* frame, PixelBuffer* target)
    : frame_(frame), target_(target), clip_(0, 0, target->width, target->height) {}

int CDrawContext::getMouseButtons() { return frame_->mouseButtons(); }

void CDrawContext::getMouseLocation(CPoint& where) { where = frame_->host().mouseLocation(); }

}  // namespace guikit
