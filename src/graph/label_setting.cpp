#include "graph/label_setting.h"

namespace orvane {

void StartLabels(int32_t n, int32_t s, int32_t& PermanentCount, uint8_t* Permanent,
                 int32_t* Label, int32_t* Pred) {
  for (int32_t i = 0; i < n; ++i) {
    Label[i] = -1;
    Pred[i] = -1;
  }
  PermanentCount = 1;
  Permanent[s] = 1;
  Label[s] = 0;
  Pred[s] = s;
}

int32_t SelectNearest(int32_t n, const uint8_t* Permanent, const int32_t* Label) {
  int32_t best = -1;
  int32_t pos = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (Label[i] >= 0 && Permanent[i] == 0 && (Label[i] < best || best < 0)) {
      best = Label[i];
      pos = i;
    }
  }
  return pos;
}

}  // namespace orvane
