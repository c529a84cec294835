// The nodes of a tree combo's tree and the part of their stream record that carries their
// published Boolean properties, so that they survive the re-creation of the tree's window.

#include <memory>

#include "controls/fcCommon.h"
#include "controls/fcPopupTreeView.h"
#include "controls/fcTreeNodes.h"
#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"

namespace {

void PublishSelectable() {
  static const bool published = [] {
    TPropInfo info;
    info.Name = "Selectable";
    info.Kind = tkEnumeration;
    info.TypeName = "Boolean";
    info.GetOrd = [](TObject* Node) -> int64_t {
      return static_cast<TfcTreeComboTreeNode*>(Node)->Selectable ? 1 : 0;
    };
    info.SetOrd = [](TObject* Node, int64_t Value) {
      static_cast<TfcTreeComboTreeNode*>(Node)->Selectable = Value != 0;
    };
    RegisterPropInfo(TfcTreeComboTreeNode::StaticClassInfo(), info);
    return true;
  }();
  (void)published;
}

std::unique_ptr<TStringList> BooleanProps(TObject* Node) {
  auto list = std::make_unique<TStringList>();
  fcListBooleanProps(Node, list.get());
  return list;
}

// The fixed part of a base record without extra size: 39 bytes and the text.
int BaseSize(const TfcTreeNode* Node) {
  return 39 + std::min(static_cast<int>(Node->Text().size()), 255);
}

}  // namespace

TfcTreeComboTreeNode::TfcTreeComboTreeNode(TfcTreeNodes* AOwner) : TfcTreeNode(AOwner) {
  PublishSelectable();
  SetSelectedIndex(-1);
}

int TfcTreeComboTreeNode::RecordSize() const {
  return TfcTreeNode::RecordSize() + 4 +
         BooleanProps(const_cast<TfcTreeComboTreeNode*>(this))->Count();
}

void TfcTreeComboTreeNode::WriteData(TStream* Stream, std::vector<uint8_t>& Buffer) {
  TfcTreeNode::WriteData(Stream, Buffer);
  std::unique_ptr<TStringList> props = BooleanProps(this);
  fcWriteInt32(Stream, props->Count());
  for (int i = 0; i < props->Count(); ++i) {
    const uint8_t value = fcGetOrdProp(this, props->Strings(i)) != 0 ? 1 : 0;
    Stream->WriteBuffer(&value, 1);
  }
}

void TfcTreeComboTreeNode::ReadBooleans(TStream* Stream) {
  std::unique_ptr<TStringList> props = BooleanProps(this);
  const int count = fcReadInt32(Stream);
  for (int i = 0; i < count; ++i) {
    uint8_t value = 0;
    Stream->ReadBuffer(&value, 1);
    if (i < props->Count()) fcSetOrdProp(this, props->Strings(i), value);
  }
}

// The base reader passes over what follows the subtree; this steps back over it to read it.
// A record shorter than this class's was written without it.
void TfcTreeComboTreeNode::ReadData(TStream* Stream, std::vector<uint8_t>& Buffer) {
  if (TreeView()->StreamVersion == 0) {
    ReadBooleans(Stream);
    TfcTreeNode::ReadData(Stream, Buffer);
    return;
  }
  TfcTreeNode::ReadData(Stream, Buffer);
  if (StreamedSize < BaseSize(this) + RecordSize() - 294) return;
  Stream->Seek(-(StreamedSize - BaseSize(this)), soCurrent);
  ReadBooleans(Stream);
}
