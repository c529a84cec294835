// The time labels of the movie statistics: the player's position and the movie's length,
// written after each command the player notifies about.

#include "album/AlbumMovieTime.h"

#include <cstdio>

#include "album/AlbumMovieSet.h"
#include "controls/fcLabel.h"

namespace {

// Byte Index of Value, the packed formats keeping one field a byte.
int FieldByte(int Value, int Index) {
  return static_cast<int>((static_cast<unsigned>(Value) >> (8 * Index)) & 0xFF);
}

template <class... Args>
std::string Printed(const char* Format, Args... Values) {
  char text[64];
  std::snprintf(text, sizeof text, Format, Values...);
  return text;
}

}  // namespace

std::string MovieTimeText(TMPTimeFormats Format, int Value) {
  switch (Format) {
    case tfMilliseconds:
      return Printed("%02d:%02d:%02d.%03d", Value / 3600000, Value / 60000 % 60, Value / 1000 % 60,
                     Value % 1000);
    case tfHMS:
      return Printed("%02d:%02d:%02d", FieldByte(Value, 0) % 60, FieldByte(Value, 1) % 60,
                     FieldByte(Value, 2) % 60);
    case tfMSF:
      return Printed("%04d-%02d:%02d", FieldByte(Value, 0), FieldByte(Value, 1),
                     FieldByte(Value, 2));
    case tfFrames: return Printed("%d", Value);
    case tfBytes:
    case tfSamples: return Printed("%08d", Value);
    case tfTMSF:
      return Printed("%03d-%03d-%02d:%02d", FieldByte(Value, 0), FieldByte(Value, 3),
                     FieldByte(Value, 1), FieldByte(Value, 2));
    case tfSMPTE24:
    case tfSMPTE25:
    case tfSMPTE30:
    case tfSMPTE30Drop: return "";
  }
  return "00:00:00.00";
}

// The labels of the player that notified, so a late notice never writes the other page's.
void TFormRozaz::MediaPlayerAlbumNotify(TObject* Sender) {
  const TMovieSet set = Sender == MediaPlayerImage ? ImageMovieSet(this) : AlbumMovieSet(this);
  TMediaPlayer* player = set.Player;
  if (player->NotifyValue() == nvFailure || !player->DeviceOpen()) return;
  set.PositionLabel->SetCaption(MovieTimeText(player->TimeFormat(), player->Position()));
  set.LengthLabel->SetCaption(MovieTimeText(player->TimeFormat(), player->Length()));
  player->SetNotify(true);
}
