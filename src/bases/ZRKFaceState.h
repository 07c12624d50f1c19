// SPDX-License-Identifier: MIT
// The parts of a control's state that only some controls have, as a face controller reads
// them: whether a button is held down, and an edit's modified, read-only and error marks.
// A control that does not implement one of these reads False for its flags.
#pragma once

namespace zrk {

class IZRKFaceControllerPressable {
public:
    virtual ~IZRKFaceControllerPressable() = default;
    virtual bool FacePressed() = 0;
};

class IZRKFaceControllerEditable {
public:
    virtual ~IZRKFaceControllerEditable() = default;
    virtual bool FaceModified() = 0;
    virtual bool FaceReadOnly() = 0;
    virtual bool FaceError() = 0;
};

} // namespace zrk
