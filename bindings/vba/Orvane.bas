Attribute VB_Name = "Orvane"
' Orvane for Excel VBA: declarations of the fifteen exports of Orvane.dll and
' a few wrappers that take 0-based VBA arrays and check their lengths.
'
' 64-bit Office only (VBA7, Win64). Orvane.dll is a 64-bit DLL; 32-bit Office
' cannot load it. Put Orvane.dll beside the workbook and call ChDir
' ThisWorkbook.Path before the first call, or put it in a folder on PATH, or
' write its full path in place of "Orvane.dll" below.
'
' Every argument is passed by address (ByRef). Integers are Long (32 bits in
' VBA, also on 64-bit Office), reals Double, flags Byte. An array goes as its
' first element, ByRef: Dijkstra(n, s, w(0), head(0), ...). The truth results
' are one byte: declare them As Byte, never As Boolean (two bytes in VBA),
' and test them with <> 0.
Option Explicit

' ---- Random numbers: one shared generator, default seed 5489 ---------------
Public Declare PtrSafe Function IniciaMT Lib "Orvane.dll" () As Byte
Public Declare PtrSafe Function RanMT Lib "Orvane.dll" () As Double
Public Declare PtrSafe Function UnifMT Lib "Orvane.dll" (ByRef a As Double, ByRef b As Double) As Double
Public Declare PtrSafe Function TriaMT Lib "Orvane.dll" (ByRef a As Double, ByRef b As Double, _
    ByRef c As Double) As Double

' ---- Graphs in forward-star arrays, nodes 0..n-1, n <= ORV_GRAPH_MAX_NODES -----
Public Declare PtrSafe Function Dijkstra Lib "Orvane.dll" (ByRef NodeCount As Long, _
    ByRef Source As Long, ByRef ArcWeight As Long, ByRef ArcHead As Long, _
    ByRef FirstArc As Long, ByRef PermanentCount As Long, ByRef Permanent As Byte, _
    ByRef Label As Long, ByRef Pred As Long) As Byte
Public Declare PtrSafe Function Prim Lib "Orvane.dll" (ByRef NodeCount As Long, _
    ByRef Source As Long, ByRef ArcWeight As Long, ByRef ArcHead As Long, _
    ByRef FirstArc As Long, ByRef PermanentCount As Long, ByRef Permanent As Byte, _
    ByRef Label As Long, ByRef Pred As Long) As Byte
Public Declare PtrSafe Function FordFulkerson Lib "Orvane.dll" (ByRef NodeCount As Long, _
    ByRef ArcCapacity As Long, ByRef ArcFlow As Long, ByRef ArcHead As Long, _
    ByRef FirstArc As Long, ByRef Source As Long, ByRef Sink As Long) As Long

' ---- Dense linear systems: A row-major, A(i*n + j) is row i, column j ---------
Public Declare PtrSafe Function LESolve Lib "Orvane.dll" (ByRef n As Long, ByRef A As Double, _
    ByRef b As Double, ByRef x As Double) As Double

' ---- Linear programming: A by columns, m rows by n + m columns ----------------
' (Basis is the header's Base: Base is a word of VBA's own, as in Option Base.)
Public Declare PtrSafe Function Simplex Lib "Orvane.dll" (ByRef n As Long, ByRef m As Long, _
    ByRef c As Double, ByRef Basis As Byte, ByRef A As Double, ByRef b As Double, _
    ByRef Tableau As Double, ByRef ReducedCost As Double, ByRef SolB As Double, _
    ByRef Iter As Long) As Long
Public Declare PtrSafe Function IterSimplex2 Lib "Orvane.dll" (ByRef n As Long, ByRef m As Long, _
    ByRef c As Double, ByRef Basis As Byte, ByRef A As Double, ByRef b As Double, _
    ByRef Phase As Byte, ByRef Tableau As Double, ByRef Z As Double, ByRef Iter As Long, _
    ByRef ReducedCost As Double) As Long

' ---- Single-machine sequencing: argument order and numbering base differ ------
Public Declare PtrSafe Sub sortdll Lib "Orvane.dll" (ByRef values As Double, ByRef low As Long, _
    ByRef high As Long, ByRef companion As Long)
Public Declare PtrSafe Sub CoCr Lib "Orvane.dll" (ByRef n As Long, ByRef DueDate As Double, _
    ByRef ProcTime As Double, ByRef Sequence As Long)
Public Declare PtrSafe Sub CoSoHo Lib "Orvane.dll" (ByRef n As Long, ByRef ProcTime As Double, _
    ByRef DueDate As Double, ByRef Weight As Double, ByRef Sequence As Long)
Public Declare PtrSafe Function EstSec Lib "Orvane.dll" (ByRef JobData As Long, _
    ByRef Times As Double, ByRef Out As Double) As Byte
Public Declare PtrSafe Function atrad Lib "Orvane.dll" (ByRef n As Long, ByRef DueDate As Double, _
    ByRef ProcTime As Double, ByRef Weight As Double, ByRef Sequence As Long) As Byte

' ---- Size limits and result codes, as orvane.h names them ------------------
Public Const ORV_GRAPH_MAX_NODES As Long = 300
Public Const ORV_ESTSEC_MAX_JOBS As Long = 300
Public Const ORV_ATRAD_MAX_JOBS As Long = 50
Public Const ORV_SIMPLEX_MAX_COLUMNS As Long = 10000
Public Const ORV_FLOW_REFUSED As Long = -1
Public Const ORV_FLOW_NO_STORAGE As Long = -2
Public Const ORV_SIMPLEX_OPTIMAL As Long = 0
Public Const ORV_SIMPLEX_SINGULAR_STAGE1 As Long = 1
Public Const ORV_SIMPLEX_UNBOUNDED As Long = 2
Public Const ORV_SIMPLEX_ARTIFICIAL_BASIC As Long = 3
Public Const ORV_SIMPLEX_SINGULAR_STAGE2 As Long = 4
Public Const ORV_SIMPLEX_ITERATION_LIMIT As Long = 5
Public Const ORV_SIMPLEX_REFUSED As Long = 6
Public Const ORV_SIMPLEX_NO_STORAGE As Long = 7
Public Const ORV_ITER_OPTIMAL As Long = 0
Public Const ORV_ITER_SINGULAR As Long = 1
Public Const ORV_ITER_INFEASIBLE As Long = 2
Public Const ORV_ITER_PHASE_ONE_DONE As Long = 3
Public Const ORV_ITER_UNBOUNDED As Long = 4
Public Const ORV_ITER_PIVOTED As Long = 5
Public Const ORV_ITER_REFUSED As Long = 6
Public Const ORV_ITER_NO_STORAGE As Long = 7

' =============================================================================
' Wrappers. They take 0-based arrays (Dim x(0 To n - 1)), raise an error that
' names the argument when a length does not fit, and size the outputs, which
' must therefore be dynamic arrays (Dim Label() As Long).
' =============================================================================

Private Const ERR_ARGUMENT As Long = vbObjectError + 513

Private Function ElementCount(ByRef arr As Variant, ByVal what As String, ByVal caller As String) As Long
    If LBound(arr) <> 0 Then
        Err.Raise ERR_ARGUMENT, caller, what & " must be a 0-based array"
    End If
    ElementCount = UBound(arr) + 1
End Function

Private Sub RequireCount(ByRef arr As Variant, ByVal expected As Long, ByVal what As String, _
                         ByVal caller As String)
    Dim actual As Long
    actual = ElementCount(arr, what, caller)
    If actual <> expected Then
        Err.Raise ERR_ARGUMENT, caller, what & " has " & actual & " elements, expected " & expected
    End If
End Sub

' Solves A x = b. A is a 0-based n x n VBA array A(i, j) (row i, column j);
' it is copied row by row into the row-major layout the DLL reads. Returns
' the determinant; 0 means a row of A has no nonzero entry (x is then 0).
Public Function OrvSolveLinear(ByRef A() As Double, ByRef b() As Double, ByRef x() As Double) As Double
    Const caller As String = "OrvSolveLinear"
    Dim n As Long, i As Long, j As Long
    n = ElementCount(b, "b", caller)
    If n < 1 Then Err.Raise ERR_ARGUMENT, caller, "b must hold at least one element"
    If LBound(A, 1) <> 0 Or LBound(A, 2) <> 0 Or UBound(A, 1) <> n - 1 Or UBound(A, 2) <> n - 1 Then
        Err.Raise ERR_ARGUMENT, caller, "A must be a 0-based " & n & " x " & n & " array (b has " & n & ")"
    End If
    Dim flat() As Double
    ReDim flat(0 To n * n - 1)
    For i = 0 To n - 1
        For j = 0 To n - 1
            flat(i * n + j) = A(i, j)
        Next j
    Next i
    ReDim x(0 To n - 1)
    OrvSolveLinear = LESolve(n, flat(0), b(0), x(0))
End Function

' Shared by the graph wrappers: checks the forward-star arrays and returns n.
Private Function GraphNodes(ByRef FirstArc() As Long, ByRef ArcHead() As Long, _
                            ByRef ArcValue() As Long, ByVal caller As String) As Long
    Dim n As Long, arcs As Long
    n = ElementCount(FirstArc, "FirstArc", caller) - 1
    If n < 1 Or n > ORV_GRAPH_MAX_NODES Then
        Err.Raise ERR_ARGUMENT, caller, "FirstArc must hold n + 1 offsets for 1 to " & _
                  ORV_GRAPH_MAX_NODES & " nodes"
    End If
    arcs = FirstArc(n)
    If arcs > 0 Then
        RequireCount ArcHead, arcs, "ArcHead (FirstArc(n) arcs)", caller
        RequireCount ArcValue, arcs, "the weights or capacities (FirstArc(n) arcs)", caller
    End If
    GraphNodes = n
End Function

Private Function TreeCall(ByVal shortest As Boolean, ByRef FirstArc() As Long, _
                          ByRef ArcHead() As Long, ByRef ArcWeight() As Long, ByVal Source As Long, _
                          ByRef Label() As Long, ByRef Pred() As Long, ByVal caller As String) As Boolean
    Dim n As Long, reached As Long, noArc As Long, ok As Byte
    n = GraphNodes(FirstArc, ArcHead, ArcWeight, caller)
    Dim Permanent() As Byte
    ReDim Permanent(0 To n - 1)
    ReDim Label(0 To n - 1)
    ReDim Pred(0 To n - 1)
    ' A graph without arcs has no first element to pass; any Long will do.
    If FirstArc(n) = 0 Then
        If shortest Then
            ok = Dijkstra(n, Source, noArc, noArc, FirstArc(0), reached, Permanent(0), Label(0), Pred(0))
        Else
            ok = Prim(n, Source, noArc, noArc, FirstArc(0), reached, Permanent(0), Label(0), Pred(0))
        End If
    ElseIf shortest Then
        ok = Dijkstra(n, Source, ArcWeight(0), ArcHead(0), FirstArc(0), reached, Permanent(0), _
                      Label(0), Pred(0))
    Else
        ok = Prim(n, Source, ArcWeight(0), ArcHead(0), FirstArc(0), reached, Permanent(0), _
                  Label(0), Pred(0))
    End If
    TreeCall = (ok <> 0)
End Function

' Shortest paths from Source: Label(v) is the length, Pred(v) the node before v
' (-1 where v is not reached). False when the library refuses the graph.
Public Function OrvShortestPaths(ByRef FirstArc() As Long, ByRef ArcHead() As Long, _
                                 ByRef ArcWeight() As Long, ByVal Source As Long, _
                                 ByRef Label() As Long, ByRef Pred() As Long) As Boolean
    OrvShortestPaths = TreeCall(True, FirstArc, ArcHead, ArcWeight, Source, Label, Pred, _
                                "OrvShortestPaths")
End Function

' Minimum spanning tree grown from Source: give each edge as two opposite arcs.
' Label(v) is the weight of the edge by which v joined, Pred(v) its parent.
Public Function OrvSpanningTree(ByRef FirstArc() As Long, ByRef ArcHead() As Long, _
                                ByRef ArcWeight() As Long, ByVal Source As Long, _
                                ByRef Label() As Long, ByRef Pred() As Long) As Boolean
    OrvSpanningTree = TreeCall(False, FirstArc, ArcHead, ArcWeight, Source, Label, Pred, _
                               "OrvSpanningTree")
End Function

' Maximum flow from Source to Sink; ArcFlow receives one flow per arc. Returns
' the flow value, or ORV_FLOW_REFUSED (-1) or ORV_FLOW_NO_STORAGE (-2) as the DLL does.
Public Function OrvMaxFlow(ByRef FirstArc() As Long, ByRef ArcHead() As Long, _
                           ByRef ArcCapacity() As Long, ByVal Source As Long, ByVal Sink As Long, _
                           ByRef ArcFlow() As Long) As Long
    Const caller As String = "OrvMaxFlow"
    Dim n As Long, noArc As Long
    n = GraphNodes(FirstArc, ArcHead, ArcCapacity, caller)
    If FirstArc(n) = 0 Then
        OrvMaxFlow = FordFulkerson(n, noArc, noArc, noArc, FirstArc(0), Source, Sink)
        Exit Function
    End If
    ReDim ArcFlow(0 To FirstArc(n) - 1)
    OrvMaxFlow = FordFulkerson(n, ArcCapacity(0), ArcFlow(0), ArcHead(0), FirstArc(0), Source, Sink)
End Function

' Critical-ratio sequence: Sequence receives the job numbers 0..n-1 in order.
Public Sub OrvCriticalRatio(ByRef ProcTime() As Double, ByRef DueDate() As Double, _
                            ByRef Sequence() As Long)
    Const caller As String = "OrvCriticalRatio"
    Dim n As Long
    n = ElementCount(ProcTime, "ProcTime", caller)
    RequireCount DueDate, n, "DueDate", caller
    ReDim Sequence(0 To n - 1)
    CoCr n, DueDate(0), ProcTime(0), Sequence(0)
End Sub

' Weighted-tardiness sequence (up to ORV_ATRAD_MAX_JOBS jobs), 0-based jobs in and out:
' the DLL counts from 1, so the data move up one place and the jobs back down.
Public Function OrvWeightedTardiness(ByRef ProcTime() As Double, ByRef DueDate() As Double, _
                                     ByRef Weight() As Double, ByRef Sequence() As Long) As Boolean
    Const caller As String = "OrvWeightedTardiness"
    Dim n As Long, j As Long
    n = ElementCount(ProcTime, "ProcTime", caller)
    RequireCount DueDate, n, "DueDate", caller
    RequireCount Weight, n, "Weight", caller
    Dim p() As Double, d() As Double, w() As Double, s() As Long
    ReDim p(0 To n): ReDim d(0 To n): ReDim w(0 To n): ReDim s(0 To n)
    For j = 0 To n - 1
        p(j + 1) = ProcTime(j): d(j + 1) = DueDate(j): w(j + 1) = Weight(j)
    Next j
    If atrad(n, d(0), p(0), w(0), s(0)) = 0 Then
        OrvWeightedTardiness = False
        Exit Function
    End If
    ReDim Sequence(0 To n - 1)
    For j = 0 To n - 1
        Sequence(j) = s(j + 1) - 1
    Next j
    OrvWeightedTardiness = True
End Function
