#include <stdio.h>

#include "demo.h"
#include "orvane.h"

/* A directed graph of 5 nodes in forward-star arrays: the arcs leaving node i
 * are arcs FirstArc[i] .. FirstArc[i+1]-1, and arc j ends at ArcHead[j].
 *   node 0: arcs 0, 1  ->  0->1 (4), 0->2 (1)
 *   node 1: arcs 2, 3  ->  1->0 (4), 1->3 (5)
 *   node 2: arcs 4, 5  ->  2->1 (2), 2->3 (8)
 *   node 3: arc  6     ->  3->4 (3)
 *   node 4: no arcs */
static const int32_t kNodes = 5;
static const int32_t kFirstArc[6] = {0, 2, 4, 6, 7, 7};
static const int32_t kArcHead[7] = {1, 2, 0, 3, 1, 3, 4};
static const int32_t kArcValue[7] = {4, 1, 4, 5, 2, 8, 3};

static void print_array(const char* name, const int32_t* values, int count) {
  int i;
  printf("    %-8s", name);
  for (i = 0; i < count; ++i) printf(" %3d", values[i]);
  printf("\n");
}

/* Dijkstra and Prim take the same nine addresses. */
typedef orv_bool (*label_export)(const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                                 const int32_t*, int32_t*, uint8_t*, int32_t*, int32_t*);

static void run_labels(const char* title, label_export run) {
  int32_t source = 0, count = 0, label[5], pred[5];
  uint8_t permanent[5] = {0, 0, 0, 0, 0}; /* in and out: pass all zero */
  orv_bool ok = run(&kNodes, &source, kArcValue, kArcHead, kFirstArc, &count, permanent, label,
                    pred);
  printf("  %s from node 0: result %d, %d nodes finished\n", title, ok, count);
  print_array("Label", label, 5);
  print_array("Pred", pred, 5);
}

void demo_graph(void) {
  int32_t source = 0, sink = 4, bad_count = 301, flow[7], value;

  printf("Network algorithms (5 nodes, 7 arcs; -1 means unreached)\n");
  run_labels("Dijkstra, shortest paths", Dijkstra);
  run_labels("Prim, spanning tree", Prim);

  /* FordFulkerson: capacities second, flows third, source and sink last. */
  value = FordFulkerson(&kNodes, kArcValue, flow, kArcHead, kFirstArc, &source, &sink);
  printf("  FordFulkerson, maximum flow 0 -> 4: value %d\n", value);
  print_array("ArcFlow", flow, 7);

  /* A refused call writes nothing: here 301 nodes, above the limit of 300. */
  value = FordFulkerson(&bad_count, kArcValue, flow, kArcHead, kFirstArc, &source, &sink);
  printf("  FordFulkerson with 301 nodes: %d (ORV_FLOW_REFUSED)\n\n", value);
}
