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

' Weighted-tardiness dispatch (CoSoHo) for any number of jobs: Sequence
' receives the job numbers 0..n-1 in processing order. The dispatch starts
' from 0, 1, ..., n-1, so ties go to the lower job number.
Public Sub OrvWeightedDispatch(ByRef ProcTime() As Double, ByRef DueDate() As Double, _
                               ByRef Weight() As Double, ByRef Sequence() As Long)
    Const caller As String = "OrvWeightedDispatch"
    Dim n As Long, j As Long
    n = ElementCount(ProcTime, "ProcTime", caller)
    RequireCount DueDate, n, "DueDate", caller
    RequireCount Weight, n, "Weight", caller
    ReDim Sequence(0 To n - 1)
    For j = 0 To n - 1
        Sequence(j) = j
    Next j
    CoSoHo n, ProcTime(0), DueDate(0), Weight(0), Sequence(0)
End Sub

' Measures of processing the jobs in the order Sequence (0-based job numbers,
' 1 to ORV_ESTSEC_MAX_JOBS jobs). Lateness, Tardiness and Completion receive one value per
' position; Summary the seven figures in this order: mean lateness, mean
' tardiness, largest tardiness, mean completion time, total tardiness, total
' lateness, largest lateness. False when the DLL refuses the sequence (a job
' number outside 0..n-1).
Public Function OrvSequenceMeasures(ByRef Sequence() As Long, ByRef ProcTime() As Double, _
                                    ByRef DueDate() As Double, ByRef Lateness() As Double, _
                                    ByRef Tardiness() As Double, ByRef Completion() As Double, _
                                    ByRef Summary() As Double) As Boolean
    Const caller As String = "OrvSequenceMeasures"
    Dim n As Long, j As Long
    n = ElementCount(ProcTime, "ProcTime", caller)
    If n < 1 Or n > ORV_ESTSEC_MAX_JOBS Then
        Err.Raise ERR_ARGUMENT, caller, "ProcTime must hold 1 to " & ORV_ESTSEC_MAX_JOBS & " jobs"
    End If
    RequireCount DueDate, n, "DueDate", caller
    RequireCount Sequence, n, "Sequence", caller
    ' JobData: n, then the jobs in order. Times: due dates, a block the DLL
    ' does not read, processing times.
    Dim JobData() As Long, Times() As Double, Out() As Double
    ReDim JobData(0 To n): ReDim Times(0 To 3 * n - 1): ReDim Out(0 To 3 * n + 6)
    JobData(0) = n
    For j = 0 To n - 1
        JobData(j + 1) = Sequence(j)
        Times(j) = DueDate(j)
        Times(2 * n + j) = ProcTime(j)
    Next j
    If EstSec(JobData(0), Times(0), Out(0)) = 0 Then
        OrvSequenceMeasures = False
        Exit Function
    End If
    ReDim Lateness(0 To n - 1): ReDim Tardiness(0 To n - 1): ReDim Completion(0 To n - 1)
    ReDim Summary(0 To 6)
    For j = 0 To n - 1
        Lateness(j) = Out(j)
        Tardiness(j) = Out(n + j)
        Completion(j) = Out(2 * n + j)
    Next j
    For j = 0 To 6
        Summary(j) = Out(3 * n + j)
    Next j
    OrvSequenceMeasures = True
End Function

' Sorts Values ascending in place; Order(k) receives the index that Values(k)
' had before (equal values come in an order that is fixed but not stable).
Public Sub OrvSort(ByRef Values() As Double, ByRef Order() As Long)
    Const caller As String = "OrvSort"
    Dim n As Long, k As Long, low As Long, high As Long
    n = ElementCount(Values, "Values", caller)
    If n < 1 Then Err.Raise ERR_ARGUMENT, caller, "Values must hold at least one element"
    ReDim Order(0 To n - 1)
    For k = 0 To n - 1
        Order(k) = k
    Next k
    low = 0: high = n - 1
    sortdll Values(0), low, high, Order(0)
End Sub

' Copies a 0-based m x cols VBA array A(i, j) into the DLL's column layout,
' flat(j * m + i), leaving room for extra columns after the given ones.
Private Sub ToColumns(ByRef A() As Double, ByVal m As Long, ByVal cols As Long, _
                      ByVal totalCols As Long, ByRef flat() As Double)
    Dim i As Long, j As Long
    ReDim flat(0 To m * totalCols - 1)
    For j = 0 To cols - 1
        For i = 0 To m - 1
            flat(j * m + i) = A(i, j)
        Next i
    Next j
End Sub

' Maximises c.x subject to A x = b, x >= 0 (Simplex). c holds n costs, A is
' a 0-based m x n array A(i, j) (constraint i, variable j), b holds m
' right-hand sides of any sign; add a slack column yourself for each <= row.
' Returns the DLL's status (0 = solved; see ORV_SIMPLEX_* in orvane.h). On
' status 0, x receives the n values and Objective c.x; Feasible is False when
' an artificial variable stayed basic at a positive value, that is, when no x
' meets the constraints. Iterations receives the changes of basis.
Public Function OrvLinearProgram(ByRef c() As Double, ByRef A() As Double, ByRef b() As Double, _
                                 ByRef x() As Double, ByRef Objective As Double, _
                                 ByRef Feasible As Boolean, ByRef Iterations As Long) As Long
    Const caller As String = "OrvLinearProgram"
    Dim n As Long, m As Long, i As Long, j As Long, k As Long
    n = ElementCount(c, "c", caller)
    m = ElementCount(b, "b", caller)
    If n < 1 Or m < 1 Then Err.Raise ERR_ARGUMENT, caller, "c and b must hold at least one element"
    If LBound(A, 1) <> 0 Or LBound(A, 2) <> 0 Or UBound(A, 1) <> m - 1 Or UBound(A, 2) <> n - 1 Then
        Err.Raise ERR_ARGUMENT, caller, "A must be a 0-based " & m & " x " & n & _
                  " array (b has " & m & " rows, c " & n & " columns)"
    End If
    Dim cost() As Double, columns() As Double, Basis() As Byte, Tableau() As Double
    Dim ReducedCost() As Double, SolB() As Double
    ReDim cost(0 To n + m - 1)
    For j = 0 To n - 1
        cost(j) = c(j)
    Next j
    ' The artificial columns stay 0: the DLL sets them and their costs.
    ToColumns A, m, n, n + m, columns
    ReDim Basis(0 To n + m): ReDim Tableau(0 To m * (n + m) - 1)
    ReDim ReducedCost(0 To n + m - 1): ReDim SolB(0 To m)
    OrvLinearProgram = Simplex(n, m, cost(0), Basis(0), columns(0), b(0), Tableau(0), _
                               ReducedCost(0), SolB(0), Iterations)
    If OrvLinearProgram <> ORV_SIMPLEX_OPTIMAL Then Exit Function
    ' SolB holds the basic values in the order of the variables' numbers.
    ReDim x(0 To n - 1)
    Feasible = True
    k = 0
    For j = 0 To n + m - 1
        If Basis(j) <> 0 Then
            If j < n Then
                x(j) = SolB(k)
            ElseIf SolB(k) > 0 Then
                Feasible = False
            End If
            k = k + 1
        End If
    Next j
    Objective = 0
    For j = 0 To n - 1
        Objective = Objective + c(j) * x(j)
    Next j
End Function

' One iteration of the two-phase revised simplex (IterSimplex2), for showing
' the method step by step. A is a 0-based m x (n + m) array, artificial
' columns included; c, Basis and ReducedCost have n + m entries; Basis holds
' exactly m nonzero flags. Keep Basis, Phase and Iter between calls. Tableau
' receives B^-1 A as an m x (n + m) array, Z the objective of the basis held
' on entry. Returns the DLL's code (see ORV_ITER_* in orvane.h).
Public Function OrvSimplexStep(ByRef c() As Double, ByRef Basis() As Byte, ByRef A() As Double, _
                               ByRef b() As Double, ByRef Phase As Byte, ByRef Tableau() As Double, _
                               ByRef Z As Double, ByRef Iter As Long, _
                               ByRef ReducedCost() As Double) As Long
    Const caller As String = "OrvSimplexStep"
    Dim n As Long, m As Long, cols As Long, i As Long, j As Long
    m = ElementCount(b, "b", caller)
    If m < 1 Then Err.Raise ERR_ARGUMENT, caller, "b must hold at least one element"
    If LBound(A, 1) <> 0 Or LBound(A, 2) <> 0 Or UBound(A, 1) <> m - 1 Then
        Err.Raise ERR_ARGUMENT, caller, "A must be a 0-based array of " & m & " rows (b has " & m & ")"
    End If
    cols = UBound(A, 2) + 1
    n = cols - m
    If n < 0 Then Err.Raise ERR_ARGUMENT, caller, "A must have n + m columns, artificial ones included"
    RequireCount c, cols, "c (n + m costs)", caller
    RequireCount Basis, cols, "Basis (n + m flags)", caller
    Dim columns() As Double, flat() As Double
    ToColumns A, m, cols, cols, columns
    ReDim flat(0 To m * cols - 1): ReDim ReducedCost(0 To cols - 1)
    OrvSimplexStep = IterSimplex2(n, m, c(0), Basis(0), columns(0), b(0), Phase, flat(0), Z, Iter, _
                                  ReducedCost(0))
    ReDim Tableau(0 To m - 1, 0 To cols - 1)
    For j = 0 To cols - 1
        For i = 0 To m - 1
            Tableau(i, j) = flat(j * m + i)
        Next i
    Next j
End Function
