// editor_state.cpp - the one track editor state that the editor's files share
// (declared in editor_internal.h); all 0 at program start.
#include "trackeditor/editor_internal.h"

TrackEditorState EditorMode;
