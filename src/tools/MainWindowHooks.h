#pragma once
// What the tool windows need of the main window, as small interfaces that the main window
// implements and registers in ToolHooks when it opens. Until one is registered the tools reach
// no main window: the font browser refuses to insert, the commander runs nothing and the colour
// grabber writes its colour only into its own window.
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Picture;
}

// The selected view of the main window and its parts (the views dictionary, the code editor).
class MainViewParts {
public:
  virtual ~MainViewParts() = default;
  // The text of the selected row of the views list; empty with no row selected.
  virtual std::string SelectedViewName() const = 0;
  // Which part the code editor shows: "_Code", "_Scripts" or "_CSS".
  virtual std::string CodeTypeFlag() const = 0;
  // A key of the views dictionary (view name + part); none where the key is missing.
  virtual std::optional<std::string> ViewPart(const std::string &key) const = 0;
  virtual void SetViewPart(const std::string &key, const std::string &text) = 0;
  // The code editor's whole text. Setting it raises the editor's change handling, which stores
  // it as the selected view's part named by CodeTypeFlag.
  virtual std::string EditorText() const = 0;
  virtual void SetEditorText(const std::string &text) = 0;
  // IsDirty = true: the project has unsaved changes (the title and the save question follow).
  virtual void SetDirty() = 0;
};

// The preview's two viewers: the main window's emulator and the multi-device emulator's.
class PreviewViewers {
public:
  virtual ~PreviewViewers() = default;
  // Hands a script to the emulator's viewer; nothing comes back.
  virtual void ExecuteInAppViewer(const std::string &script) = 0;
  // The same for the multi-device emulator, which is created and opened when it is not open.
  virtual void ExecuteInDeviceSimulator(const std::string &script) = 0;
};

// The main window's colour tool.
class ColorToolAccess {
public:
  virtual ~ColorToolAccess() = default;
  // txtColor's text ("#RRGGBB"); setting it runs the field's own change handling.
  virtual std::string ColorText() const = 0;
  virtual void SetColorText(const std::string &text) = 0;
  // The positions (0 to 255) of simRed, simGreen and simBlue, set without ValueChange.
  virtual void SetSliders(int red, int green, int blue) = 0;
  // The swatch canvas cPicker: its size and its backdrop, redrawn later.
  virtual int PickerWidth() const = 0;
  virtual int PickerHeight() const = 0;
  virtual void SetPickerBackdrop(const std::shared_ptr<platform::Picture> &picture) = 0;
};

struct ToolHooks {
  std::weak_ptr<MainViewParts> Views;
  std::weak_ptr<PreviewViewers> Viewers;
  std::weak_ptr<ColorToolAccess> ColorTool;

  static ToolHooks &Current() {
    static ToolHooks hooks;
    return hooks;
  }
};
