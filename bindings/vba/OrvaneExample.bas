Attribute VB_Name = "OrvaneExample"
' Orvane from a worksheet: a linear program and shortest paths whose data sit
' in cells. Import this module and Orvane.bas into a workbook (64-bit Office),
' put Orvane.dll beside the workbook, then run SetUpExample once to fill the
' active sheet with the two examples, and SolveLinearProgram and
' SolveShortestPaths to solve them. Change the numbers and solve again.
'
' Layout of the sheet (SetUpExample writes it):
'   B3:C3   the costs c of the variables (maximised)
'   B4:C6   the constraint rows A, one per row; D4:D6 their right-hand sides
'           b. Every row means A(i, :) x <= b(i)
'   B9:C9   the solution x; B10 the objective (written by SolveLinearProgram)
'   F3:H8   the arcs of a network, one per row: from node, to node, length
'           (nodes numbered from 0); F10 the start node
'   J3:L... node, length of the shortest path from the start, node before it
'           (written by SolveShortestPaths; -1 where a node is not reached)
Option Explicit

Public Sub SetUpExample()
    With ActiveSheet
        .Range("A2:D2").Value = Array("Linear program", "x1", "x2", "b")
        .Range("A3:C3").Value = Array("maximise", 3, 5)
        .Range("A4:D4").Value = Array("row 1", 1, 0, 4)
        .Range("A5:D5").Value = Array("row 2", 0, 2, 12)
        .Range("A6:D6").Value = Array("row 3", 3, 2, 18)
        .Range("A9").Value = "x"
        .Range("A10").Value = "objective"
        .Range("F2:H2").Value = Array("from", "to", "length")
        .Range("F3:H3").Value = Array(0, 1, 4)
        .Range("F4:H4").Value = Array(0, 2, 1)
        .Range("F5:H5").Value = Array(2, 1, 2)
        .Range("F6:H6").Value = Array(1, 3, 5)
        .Range("F7:H7").Value = Array(2, 3, 8)
        .Range("F8:H8").Value = Array(3, 0, 3)
        .Range("E10").Value = "start"
        .Range("F10").Value = 0
        .Range("J2:L2").Value = Array("node", "length", "before")
    End With
End Sub

' Reads B3:D6, adds one slack variable per row (so that A x + s = b), solves
' with the DLL and writes x and the objective. The example gives x = (2, 6)
' and 36.
Public Sub SolveLinearProgram()
    Dim costs As Variant, rows As Variant, rhs As Variant
    costs = ActiveSheet.Range("B3:C3").Value   ' 1-based 2-D arrays of Variants
    rows = ActiveSheet.Range("B4:C6").Value
    rhs = ActiveSheet.Range("D4:D6").Value
    Dim n As Long, m As Long, i As Long, j As Long
    n = UBound(costs, 2)
    m = UBound(rows, 1)
    ' Variables 0..n-1 are the cells' x, n..n+m-1 the slacks.
    Dim c() As Double, A() As Double, b() As Double, x() As Double
    ReDim c(0 To n + m - 1): ReDim A(0 To m - 1, 0 To n + m - 1): ReDim b(0 To m - 1)
    For j = 1 To n
        c(j - 1) = costs(1, j)
    Next j
    For i = 1 To m
        For j = 1 To n
            A(i - 1, j - 1) = rows(i, j)
        Next j
        A(i - 1, n + i - 1) = 1
        b(i - 1) = rhs(i, 1)
    Next i
    Dim status As Long, objective As Double, feasible As Boolean, iterations As Long
    status = OrvLinearProgram(c, A, b, x, objective, feasible, iterations)
    If status <> ORV_SIMPLEX_OPTIMAL Then
        MsgBox "The simplex method stopped with status " & status & " (see orvane.h)"
        Exit Sub
    End If
    If Not feasible Then
        MsgBox "No x meets all the rows."
        Exit Sub
    End If
    For j = 1 To n
        ActiveSheet.Cells(9, 1 + j).Value = x(j - 1)
    Next j
    ActiveSheet.Range("B10").Value = objective
End Sub

' Reads the arcs F3:H8 and the start F10, puts them into the forward-star
' arrays the DLL takes (arcs grouped by their tail node), and writes every
' node's shortest length and predecessor. The example gives the lengths
' 0, 3, 1, 8.
Public Sub SolveShortestPaths()
    Dim arcs As Variant
    arcs = ActiveSheet.Range("F3:H8").Value
    Dim count As Long, n As Long, k As Long, v As Long, place As Long
    count = UBound(arcs, 1)
    For k = 1 To count
        If arcs(k, 1) + 1 > n Then n = arcs(k, 1) + 1
        If arcs(k, 2) + 1 > n Then n = arcs(k, 2) + 1
    Next k
    ' FirstArc(v) .. FirstArc(v + 1) - 1 are the arcs leaving node v.
    Dim FirstArc() As Long, ArcHead() As Long, ArcWeight() As Long, nextSlot() As Long
    ReDim FirstArc(0 To n): ReDim ArcHead(0 To count - 1): ReDim ArcWeight(0 To count - 1)
    ReDim nextSlot(0 To n - 1)
    For k = 1 To count
        FirstArc(arcs(k, 1) + 1) = FirstArc(arcs(k, 1) + 1) + 1
    Next k
    For v = 1 To n
        FirstArc(v) = FirstArc(v) + FirstArc(v - 1)
    Next v
    For v = 0 To n - 1
        nextSlot(v) = FirstArc(v)
    Next v
    For k = 1 To count
        place = nextSlot(arcs(k, 1))
        ArcHead(place) = arcs(k, 2)
        ArcWeight(place) = arcs(k, 3)
        nextSlot(arcs(k, 1)) = place + 1
    Next k
    Dim Label() As Long, Pred() As Long
    If Not OrvShortestPaths(FirstArc, ArcHead, ArcWeight, ActiveSheet.Range("F10").Value, _
                            Label, Pred) Then
        MsgBox "Orvane.dll refused the network (1 to " & ORV_GRAPH_MAX_NODES & _
               " nodes, lengths >= 0)."
        Exit Sub
    End If
    For v = 0 To n - 1
        ActiveSheet.Cells(3 + v, 10).Value = v
        ActiveSheet.Cells(3 + v, 11).Value = Label(v)
        ActiveSheet.Cells(3 + v, 12).Value = Pred(v)
    Next v
End Sub
